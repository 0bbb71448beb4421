// Which moves the local search makes besides 2-opt (see LocalSearch.h).
#pragma once

namespace tarvolk::order {

struct SearchMoves {
    bool OrOpt = true;
    bool ThreeOpt = true; // sequential 3-opt, Lin-Kernighan's first three steps; includes 2-opt
};

} // namespace tarvolk::order
