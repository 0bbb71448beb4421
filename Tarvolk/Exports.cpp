// The eight entry points the host calls. They only translate the host's
// calling convention and arguments into the driver's procedures.
#include "DrvTypes/Records.h"
#include "Tarvolk/Job.h"
#include "Tarvolk/Parameters.h"
#include "Tarvolk/ProgramWriter.h"
#ifdef TARVOLK_PLANT_FAULT
#include "Tarvolk/PlantedFault.h"
#endif

// An export that calls the host's output procedure realigns the stack it was
// called with to the platform's ABI, which that procedure may rely on (a
// register-convention host may keep only 4 bytes).
#define DRV_ALIGNS_STACK __attribute__((force_align_arg_pointer))

extern "C" {

DriverDescr* DRV_CALL GetDescrPtr440(void) { return &Tarvolk::DriverDescriptor; }

DriverParam* DRV_CALL GetParamPtr(int32_t index) { return Tarvolk::ParamRecord(index); }

void DRV_CALL SetParamValue(int32_t index, int32_t value) { Tarvolk::StoreParamValue(index, value); }

void DRV_CALL OpenEquip(TarvolkOutputProc output, int32_t /*unused1*/, int32_t /*unused2*/, int32_t /*unusedStack1*/,
                        int32_t /*unusedStack2*/)
{
#ifdef TARVOLK_PLANT_FAULT
    Tarvolk::ReadPlantedFault();
#endif
    Tarvolk::StartJob(output);
}

void DRV_CALL OpenLayer(int32_t /*unused1*/, int32_t /*unused2*/) {}

void DRV_CALL Comment(int32_t /*unused*/) {}

void DRV_CALL DrillHole(int32_t x, int32_t y, int32_t toolIndex)
{
#ifdef TARVOLK_PLANT_FAULT
    if (!Tarvolk::PlantFault(x)) {
        return;
    }
#endif
    Tarvolk::RecordHole(x, y, toolIndex);
}

DRV_ALIGNS_STACK void DRV_CALL CloseEquip(void) { Tarvolk::WriteProgram(); }

} // extern "C"
