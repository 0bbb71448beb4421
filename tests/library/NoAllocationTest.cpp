// A job allocates nothing: this program puts its own malloc in front of the
// C library's (the library, loaded at run time, calls it too) and counts
// every allocation made while a job runs.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "hostkit/DriverHost.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
bool Counting = false;
long Allocations = 0;

void* Counted(void* pointer)
{
    if (Counting) {
        ++Allocations;
    }
    return pointer;
}
} // namespace

extern "C" {
void* malloc(std::size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return Counted(__libc_calloc(count, size)); }
void* realloc(void* pointer, std::size_t size) { return Counted(__libc_realloc(pointer, size)); }
void* memalign(std::size_t alignment, std::size_t size) { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) { return Counted(__libc_memalign(alignment, size)); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    *out = Counted(__libc_memalign(alignment, size));
    return *out != nullptr ? 0 : 12;
}
void free(void* pointer) { __libc_free(pointer); }
}

namespace {

uint32_t Bytes = 0;
void TARVOLK_CALL CountBytes(const uint8_t* /*buffer*/, int32_t count) { Bytes += static_cast<uint32_t>(count); }

TEST(NoAllocation, AJobOfTheLargestSizeAllocatesNothingInAnyStyleOrCoding)
{
    hostkit::DriverApi api;
    std::string error;
    ASSERT_TRUE(hostkit::LoadDriver(hostkit::DefaultLibraryPath(), api, error)) << error;
    DriverDescr* descriptor = api.GetDescrPtr440();
    for (int32_t i = 1; i <= 4; ++i) {
        descriptor->JobToolTablePtr[i] = descriptor->ToolTablePtr[i * 20];
    }
    // The counter sees what the library would allocate: a control.
    Counting = true;
    void* volatile control = std::malloc(16);
    Counting = false;
    std::free(control);
    ASSERT_EQ(Allocations, 1);

    const int32_t codings[][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}};
    for (int32_t style : {0, 1, 2, 3, 4}) {
        for (const auto& coding : codings) {
            api.SetParamValue(TARVOLK_PARAM_FORMAT, style);
            api.SetParamValue(TARVOLK_PARAM_REPEAT_CODES, style % 2);
            api.SetParamValue(TARVOLK_PARAM_OUTPUT_CODE, coding[0]);
            api.SetParamValue(TARVOLK_PARAM_LINE_CODE, coding[1]);
            api.SetParamValue(TARVOLK_PARAM_EVEN_PARITY, coding[2]);
            api.SetParamValue(TARVOLK_PARAM_BLANK_TAPE, 10);
            Bytes = 0;
            Allocations = 0;
            Counting = true;
            api.OpenEquip(CountBytes, 0, 0, 0, 0);
            for (int32_t i = 0; i < TARVOLK_MAX_HOLES; ++i) {
                api.DrillHole((i % 400) * 50, (i / 400) * 50 + (i % 7 == 0 ? 3 : 0), 1 + i % 4);
            }
            api.CloseEquip();
            Counting = false;
            EXPECT_EQ(Allocations, 0) << "style " << style << " coding " << coding[0] << coding[1] << coding[2];
            EXPECT_GT(Bytes, 1000000U);
        }
    }
    hostkit::UnloadDriver(api);
}

} // namespace
