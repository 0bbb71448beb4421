/*
 * Builds the messages of a drill run as a list of strings, printing nothing itself. DrillReport
 * starts from the warnings and then takes one of two ways: a failed run ends with its error, a
 * good one goes on through inputs, tools, holes, read-back and cost. The order of the pushes is
 * the order the reader sees.
 */
#include "tools/tarvolk/report/DrillReport.h"

#include "tools/tarvolk/job/PlatingReport.h"
#include "tools/tarvolk/report/ReportWords.h"

namespace tarvolk {
namespace {

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines)
{
    to.insert(to.end(), lines.begin(), lines.end());
}

// The cost table as one message, a line each.
std::string CostMessage(const DrillOutcome& outcome)
{
    // The empty prefix leaves the table's lines bare. One final newline is dropped, so the message
    // ends like the others in the list; those between the rows stay.
    std::string table = CostTable(outcome.Orders, outcome.Machine, "");
    if (!table.empty() && table.back() == '\n') {
        table.pop_back();
    }
    return table;
}

} // namespace

std::string HolesDrilled(const DrillOutcome& outcome)
{
    const std::string holes = Counted(outcome.Job.Holes.size(), "hole", "holes");
    return outcome.Panel.Single() ? holes
                                  : "panel " + PanelName(outcome.Panel) + " of " +
                                        std::to_string(outcome.Job.BoardHoles) + " holes = " + holes;
}

std::vector<std::string> DrillReport(const DrillOutcome& outcome)
{
    std::vector<std::string> messages = outcome.Warnings;
    // Returns before the figures of the job are touched. The output notes go first so that the
    // error is the last message.
    if (outcome.Failure != DrillFailure::None) {
        Append(messages, outcome.OutputNotes);
        messages.push_back(outcome.Error);
        return messages;
    }
    messages.push_back(InputsReport(outcome.Inputs));
    Append(messages, SubstitutionReport(outcome.Job.Fit));
    Append(messages, PlatingReport(outcome.Job, outcome.Inputs.Views(), outcome.NonPlatedLast));
    messages.push_back(HolesDrilled(outcome) + ", " + Counted(outcome.Job.Tools.size(), "tool", "tools") + ", " +
                       std::to_string(outcome.ProgramBytes) + " bytes -> " + Destination(outcome.Output));
    // The closing words are fixed text, reached only when Failure is None.
    messages.push_back("read back: " + Counted(outcome.ReadBack, "hole", "holes") + ", as the job");
    messages.push_back(CostMessage(outcome));
    Append(messages, outcome.OutputNotes);
    if (!outcome.Map.empty()) {
        messages.push_back("drill map -> " + Destination(outcome.Map));
    }
    return messages;
}

} // namespace tarvolk
