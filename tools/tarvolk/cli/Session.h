// The loaded driver as every subcommand that needs it sees it: the exports,
// the descriptor and the options made from its parameter table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostkit/DriverHost.h"
#include "hostkit/RecordText.h"
#include "tarvolk.h"
#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/excellon/DrillText.h"
#include "tools/tarvolk/job/ParamOptions.h"

namespace tarvolk {

struct Session {
    bool Loaded = false;
    std::string LoadError; // why it is not loaded
    hostkit::DriverApi Api;
    DriverDescr* Descriptor = nullptr;
    std::vector<ParamOption> Options;

    int32_t Value(int32_t index) const { return Api.GetParamPtr(index)->Value; }
    TapeCoding Coding() const
    {
        return CodingForParams(Value(TARVOLK_PARAM_OUTPUT_CODE), Value(TARVOLK_PARAM_EVEN_PARITY));
    }
    // How a program written with the parameters now is read back: in their
    // coding first, their digit count and the resolution where it has no
    // header (or where --resolution is given).
    excellon::ReadOptions OurReading(Resolution resolution, bool resolutionGiven) const
    {
        excellon::ReadOptions reading;
        reading.Coding = Coding();
        reading.OurDigits = Value(TARVOLK_PARAM_DIGITS);
        reading.OurResolution = resolution;
        reading.ResolutionGiven = resolutionGiven;
        return reading;
    }
    std::string Name() const { return hostkit::RecordText(Descriptor->Name); }
    std::string ModuleName() const { return hostkit::RecordText(Descriptor->ModuleName); }
    std::string FileExtension() const { return hostkit::RecordText(Descriptor->FileExt); }
};

// Loads the library at path (the default one when empty) and reads its
// parameter table; on failure Loaded stays false and LoadError says why.
void OpenSession(const std::string& path, Session& session);

} // namespace tarvolk
