// The calling contract at machine level: every export is called from an
// assembly thunk that loads EAX, EDX and ECX itself, pushes OpenEquip's stack
// arguments, and checks afterwards what the callee removed and preserved.
#include <cstring>

#include "tests/library/HostFixture.h"

extern "C" {

// Loads a ContractCall with a target address and register values, lets the assembly thunk make the
// call, and compares what comes back: EAX, the stack balance and four registers the callee has to
// preserve. Call builds the record and ExpectContractKept judges it, so a test adds only what is
// particular to its export. The second test also covers the opposite direction: it hands OpenEquip
// an assembly output procedure and reads back the log, so ContractOutputLogPtr has to be set
// before the job opens.
struct ContractCall {
    uint32_t Function;
    uint32_t Eax;
    uint32_t Edx;
    uint32_t Ecx;
    uint32_t StackArgCount;
    uint32_t StackArg0;
    uint32_t StackArg1;
    uint32_t ResultEax;
    int32_t BytesLeft;
    uint32_t Ebx;
    uint32_t Esi;
    uint32_t Edi;
    uint32_t Ebp;
};

void CallWithContract(ContractCall* call);
void ContractOutputProc();

// Calls doubles as the length of Bytes, since the procedure is to be called with one byte at a
// time; CallsWithOtherCount has to stay 0 for that to hold.
struct ContractOutputLog {
    uint32_t Calls;
    uint32_t CallsWithOtherCount;
    uint32_t Capacity;
    uint8_t Bytes[4096];
};

ContractOutputLog* ContractOutputLogPtr = nullptr;
}

namespace hosttest {
namespace {

// The narrowing loses nothing only where pointers are 32 bits wide, as on the x86 target whose
// registers the thunk loads.
template <typename Fn> uint32_t Address(Fn fn)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(fn)));
}

ContractCall Call(uint32_t function, uint32_t eax = 0, uint32_t edx = 0, uint32_t ecx = 0, bool twoStackArgs = false)
{
    ContractCall call{};
    call.Function = function;
    call.Eax = eax;
    call.Edx = edx;
    call.Ecx = ecx;
    call.StackArgCount = twoStackArgs ? 2 : 0;
    call.StackArg0 = 0x51515151;
    call.StackArg1 = 0x52525252;
    CallWithContract(&call);
    return call;
}

void ExpectContractKept(const ContractCall& call, const char* name)
{
    EXPECT_EQ(call.BytesLeft, 0) << name << " left stack bytes behind (or removed too many)";
    // Call does not set these four patterns, so they have to equal what the thunk itself loads
    // before the call.
    EXPECT_EQ(call.Ebx, 0x0B0B0B0BU) << name << " changed EBX";
    EXPECT_EQ(call.Esi, 0x05151515U) << name << " changed ESI";
    EXPECT_EQ(call.Edi, 0x0D1D1D1DU) << name << " changed EDI";
    EXPECT_EQ(call.Ebp, 0x0BADBE0FU) << name << " changed EBP";
}

class CallingContract : public DriverTest {};

TEST_F(CallingContract, ExportsTakeRegisterArgumentsAndPreserveTheHostsRegisters)
{
    hostkit::DriverApi& api = Driver();

    const ContractCall descr = Call(Address(api.GetDescrPtr440));
    ExpectContractKept(descr, "GetDescrPtr440");
    EXPECT_EQ(descr.ResultEax, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(api.GetDescrPtr440())));

    // The index comes in EAX, only its low byte counts.
    const ContractCall param = Call(Address(api.GetParamPtr), 0x7700 + 3);
    ExpectContractKept(param, "GetParamPtr");
    // 0x7703 has the low byte 3, so it has to give the same record as index 3.
    EXPECT_EQ(param.ResultEax, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(api.GetParamPtr(3))));

    // Index in EAX, value in EDX; ECX is not an argument.
    const ContractCall set = Call(Address(api.SetParamValue), 8, 777, 0xCCCCCCCC);
    ExpectContractKept(set, "SetParamValue");
    EXPECT_EQ(ParamValue(8), 777);

    const ContractCall layer = Call(Address(api.OpenLayer), 1, 2);
    ExpectContractKept(layer, "OpenLayer");
    const ContractCall comment = Call(Address(api.Comment), 1);
    ExpectContractKept(comment, "Comment");
}

TEST_F(CallingContract, OpenEquipRemovesItsEightStackBytesAndTheWriterCallsTheOutputProcByRegister)
{
    hostkit::DriverApi& api = Driver();
    static ContractOutputLog log;
    std::memset(&log, 0, sizeof log);
    log.Capacity = sizeof log.Bytes;
    ContractOutputLogPtr = &log;

    SetJobTool(1, 80, 800);
    StoreParam(TARVOLK_PARAM_FORMAT, 0);
    // Line code loads as 1 (CR-LF); 0 gives the bare LF that the expected bytes have.
    StoreParam(TARVOLK_PARAM_LINE_CODE, 0);

    const ContractCall open = Call(Address(api.OpenEquip), Address(ContractOutputProc), 0x11, 0x22, true);
    ExpectContractKept(open, "OpenEquip");

    // X in EAX, Y in EDX, tool index in ECX.
    ExpectContractKept(Call(Address(api.DrillHole), 1234, 5678, 1), "DrillHole");
    // -5 travels in EAX as 0xFFFFFFFB and has to come out signed, as X-00005.
    ExpectContractKept(Call(Address(api.DrillHole), static_cast<uint32_t>(-5), 0, 1), "DrillHole");

    const ContractCall close = Call(Address(api.CloseEquip));
    ExpectContractKept(close, "CloseEquip");

    EXPECT_EQ(log.CallsWithOtherCount, 0U);
    // One byte per call makes Calls the program's length, 37 for the text below.
    const std::string bytes(reinterpret_cast<const char*>(log.Bytes), log.Calls);
    EXPECT_EQ(bytes, "%\nT80\nX01234Y05678\nX-00005Y00000\nM30\n");
}

} // namespace
} // namespace hosttest
