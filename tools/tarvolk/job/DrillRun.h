// `tarvolk drill` as one call: a request of typed settings in, an outcome
// of everything the report shows out. The steps run in order, each named
// (settings, tools at hand, inputs, job, order, driver, read-back,
// outputs); the first that fails ends the run with its message, and
// nothing is written unless every step before the outputs succeeded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hostkit/DriverHost.h"
#include "tarvolk.h"
#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/excellon/DrillText.h"
#include "tools/tarvolk/job/DrillJob.h"
#include "tools/tarvolk/job/HoleOrder.h"
#include "tools/tarvolk/job/JobInputs.h"
#include "tools/tarvolk/job/Panel.h"
#include "tools/tarvolk/job/ToolFitting.h"
#include "tools/tarvolk/report/CostReport.h"

namespace tarvolk {

// The loaded driver as a run uses it, its parameters already set.
struct DrillDriver {
    hostkit::DriverApi Api;
    const DriverDescr* Descriptor = nullptr;
    int32_t Digits = 5;
    FormatStyle Style = FormatStyle::ExtendedTable;
    bool RepeatCodes = false;      // rows are worth keeping in the order
    excellon::ReadOptions Reading; // how its programs read back: coding, digits, resolution
};

struct DrillRequest {
    std::vector<std::string> Inputs; // hole lists and drill files
    InputOptions Reading;            // the lists' unit, the drill files' options
    std::string RackPath;            // the tools at hand: these drills, else the driver's library
    FitOptions Fit;                  // Exact for --exact-tools; MaxTools is the driver's
    PanelLayout Panel;
    HoleOrderChoice Order;
    Resolution Units; // millimetres per coordinate unit of the program
    MachineSettings Machine;
    bool AllowOverflow = false;
    bool AllowHeaderMismatch = false;
    bool MergePlating = false;
    std::string Output; // the program ("-" for standard output)
    std::string Map;    // the SVG map, where asked for
    bool MapPath = false;
    std::string Json; // the JSON report's file, written with the program; "-" (standard output) is the caller's
    std::vector<std::string> AlsoRead; // files read besides the inputs (rack, profile): never replaced
};

enum class DrillFailure { None, BadInput, DriverRefused };

struct DrillOutcome {
    DrillFailure Failure = DrillFailure::None;
    std::string Error;                 // why, where Failure is set
    std::vector<std::string> Warnings; // in the order found, each "warning: ..."
    JobInputs Inputs;                  // what was read from each input
    DrillJob Job;                      // tools, fits and holes in the order written
    PanelLayout Panel;
    std::vector<CostRow> Orders; // "written", then "as-given"
    MachineSettings Machine;
    bool NonPlatedLast = false; // the order put non-plated tools after the plated
    std::size_t ProgramBytes = 0;
    std::size_t ReadBack = 0; // holes the program read back with, as the job
    std::string Output;
    std::string Map;
    std::vector<std::string> OutputNotes; // what writing the outputs (and drawing the map) noted
};

DrillOutcome RunDrill(const DrillRequest& request, const DrillDriver& driver);

} // namespace tarvolk
