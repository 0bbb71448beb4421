// `tarvolk drill --order`: the holes put in the order the user chose before
// the job runs. Tool indices ascend with the diameter, so ascending indices
// drill the small tools first (the non-plated holes' after the plated:
// PlatingApart.h).
#pragma once

#include <string>
#include <vector>

#include "hostkit/Job.h"
#include "tools/tarvolk/lengths/Lengths.h"
#include "tools/tarvolk/order/MachineModel.h"

namespace tarvolk {

struct HoleOrderChoice {
    std::string Order = "shortest"; // as-given, by-tool or shortest
    std::string Metric = "time";    // what shortest minimises: time (by the machine model) or distance
    double Seconds = 5.0;           // the optimiser's time limit
    bool KeepRows = false;          // the program uses repeat codes
    order::MachineModel Machine;
    Resolution Units; // of the holes' coordinates
};

// Reorders holes; returns false when the time limit cut the optimisation
// short (the order is then still complete, but may differ between runs).
bool OrderHoles(const HoleOrderChoice& choice, std::vector<hostkit::JobHole>& holes);

} // namespace tarvolk
