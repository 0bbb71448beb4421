// The whole program around the drilling body: blank leader, standard or M48
// header with tool definitions, end codes and the M47 tool statistics.
#pragma once

namespace Tarvolk {

// Everything CloseEquip writes, in the order the format style gives.
void WriteProgram();

void WriteHeader();
void WriteStandardHeader();
void WriteExtendedHeader();
void WriteToolStatistics();

} // namespace Tarvolk
