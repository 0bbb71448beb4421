#include "tools/tarvolk/job/ExcellonImport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "tools/tarvolk/excellon/NumberFormat.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/excellon/Tokenizer.h"
#include "tools/tarvolk/job/ToolFitting.h"

namespace tarvolk {
namespace {

using excellon::Field;

// Everything the reading of one file follows from line to line.
struct Import {
    excellon::FormatHints Hints; // from the options, else the comments
    bool ZerosGiven = false;     // by the options
    bool FormatGiven = false;
    excellon::NumberFormat Format;
    bool ZerosNamed = false; // by the header
    excellon::DigitEvidence Evidence;
    std::map<int, double> Diameters; // millimetres
    bool InHeader = false;
    bool HeaderOpen = false; // M48 without the % that ends the header
    bool Incremental = false;
    bool Routing = false;
    bool ToolUnitsInch = true;
    int Tool = -1;
    double X = 0;
    double Y = 0;
    int Routed = 0;
    int Slots = 0;
    bool Ended = false;
    bool ToolImplied = false; // holes before any selection, with the only tool defined
    std::string_view Code;    // the line being read, as written
    std::vector<ListedHole> Holes;
};

// The line's code without blanks, in capitals.
std::string_view Clean(std::string_view code, std::string& line)
{
    bool clean = true;
    for (char c : code) {
        clean = clean && c != ' ' && c != '\t' && !(c >= 'a' && c <= 'z');
    }
    if (clean) {
        return code; // as most lines are
    }
    line.clear();
    for (char c : code) {
        if (c != ' ' && c != '\t') {
            line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return line;
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// A coordinate field in millimetres.
double Millimetres(const Field& field, Import& in)
{
    // A field too long to read is beyond every coordinate: infinite, which
    // the check of each hole refuses.
    double value = 0;
    if (field.HasPoint) {
        if (!excellon::DecimalValue(field, value)) {
            value = HUGE_VAL;
        }
    } else {
        if (!in.ZerosGiven && !in.ZerosNamed && in.Hints.LeadingZerosKept < 0) {
            in.Evidence.Add(field, in.Format.Width());
        }
        int64_t count = 0;
        if (!excellon::ImpliedValue(field, in.Format.LeadingZerosKept, in.Format.Width(), count)) {
            return HUGE_VAL;
        }
        static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                                 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
        value = static_cast<double>(count) / PowersOfTen[std::clamp(in.Format.DecimalDigits, 0, 18)];
    }
    return in.Format.Inch ? value * 25.4 : value;
}

// Codes of the header and the modes of the body; true when the line was one.
bool ModeCode(std::string_view line, Import& in)
{
    if (line == "M48" || line == "%" || line == "M95") {
        in.InHeader = line == "M48";
        in.HeaderOpen = in.InHeader;
    } else if (StartsWith(line, "INCH") || StartsWith(line, "METRIC")) {
        in.ZerosNamed = excellon::ReadUnitsLine(line, in.Hints, in.FormatGiven, in.Format) || in.ZerosNamed;
        if (in.ZerosGiven || !in.ZerosNamed) {
            in.Format.LeadingZerosKept = in.Hints.LeadingZerosKept != 0;
        }
        in.ToolUnitsInch = in.Format.Inch;
    } else if (line == "M71" || line == "M72") {
        in.Format.Inch = line == "M72";
        in.ToolUnitsInch = in.Format.Inch;
    } else if (line == "M30" || line == "M00") {
        in.Ended = true;
    } else if (line == "G90" || line == "G91") {
        in.Incremental = line == "G91";
    } else if (StartsWith(line, "G00")) {
        in.Routing = true; // a routed path starts with its move to the start
        ++in.Routed;
    } else if (StartsWith(line, "M15") || StartsWith(line, "M16") || StartsWith(line, "M17")) {
        // tool down and up within a routed path
    } else {
        return false;
    }
    return true;
}

// Tn selects a tool in the body; TnCd defines one anywhere.
bool ToolCode(std::string_view line, Import& in, std::string& error)
{
    std::string_view rest = line.substr(1);
    Field number;
    int64_t tool = 0;
    if (!excellon::TakeField(rest, number) || number.HasPoint || !excellon::IntegerValue(number, tool)) {
        return true; // not a tool (for example a header keyword)
    }
    const std::size_t c = rest.find('C');
    if (c != std::string_view::npos) {
        std::string_view size = rest.substr(c + 1);
        Field diameter;
        double value = 0;
        if (!excellon::TakeField(size, diameter) || !excellon::DecimalValue(diameter, value)) {
            error = "a tool definition without a diameter";
            return false;
        }
        in.Diameters[static_cast<int>(tool)] = value * (in.ToolUnitsInch ? 25.4 : 1.0);
        if (!CheckDiameter(tarvolk::Millimetres(in.Diameters[static_cast<int>(tool)]), error)) {
            return false;
        }
    }
    if (!in.InHeader) {
        in.Tool = static_cast<int>(tool);
    }
    return true;
}

// The diameter of the tool holes are drilled with now; a file that defines
// one tool alone may drill with it before selecting it.
bool SelectedDiameter(Import& in, double& diameter, std::string& error)
{
    if (in.Tool < 0 && in.Diameters.size() == 1) {
        in.Tool = in.Diameters.begin()->first; // the only tool there is
        in.ToolImplied = true;
    }
    if (in.Tool < 0) {
        error = "a hole before any tool was selected";
        return false;
    }
    const auto found = in.Diameters.find(in.Tool);
    if (found == in.Diameters.end()) {
        error = "tool T" + std::to_string(in.Tool) + " has no diameter in the file";
        return false;
    }
    diameter = found->second;
    return true;
}

// Holes: X and Y (absolute or incremental), or Rn with a step; the line
// may start with a G code. Slots (G85) and routed moves are counted only.
bool CoordinateCode(std::string_view line, Import& in, std::string& error)
{
    int64_t repeat = 1;
    const bool isRepeat = line[0] == 'R';
    std::string_view rest = line;
    if (isRepeat) {
        rest.remove_prefix(1);
        Field count;
        if (!excellon::TakeField(rest, count) || !excellon::IntegerValue(count, repeat)) {
            error = "a repeat code needs a count and one axis";
            return false;
        }
    }
    if (line.find("G85") != std::string_view::npos) {
        ++in.Slots;
        return true;
    }
    if (!isRepeat && rest[0] == 'G') {
        rest.remove_prefix(std::min<std::size_t>(3, rest.size()));
    }
    double d[2] = {0, 0};
    bool has[2] = {false, false};
    while (!rest.empty()) {
        const char axis = rest[0];
        rest.remove_prefix(1);
        Field field;
        if ((axis != 'X' && axis != 'Y') || !excellon::TakeField(rest, field)) {
            error = "cannot read '" + Printable(in.Code) + "'";
            return false;
        }
        d[axis == 'Y'] = Millimetres(field, in);
        has[axis == 'Y'] = true;
    }
    if (in.Routing) {
        return true;
    }
    double diameter = 0;
    if (!SelectedDiameter(in, diameter, error)) {
        return false;
    }
    if (isRepeat && in.Holes.empty()) {
        error = "a repeat code before any hole";
        return false;
    }
    // Checked before any hole of it is made: the count is the file's word.
    if (!(isRepeat ? CheckRepeat(repeat, in.Holes.size(), error) : CheckOneMoreHole(in.Holes.size(), error))) {
        return false;
    }
    for (int64_t i = 0; i < repeat; ++i) {
        const bool relative = isRepeat || in.Incremental; // R steps are always relative
        in.X = relative ? in.X + d[0] : has[0] ? d[0] : in.X;
        in.Y = relative ? in.Y + d[1] : has[1] ? d[1] : in.Y;
        if (!CheckCoordinate(in.X, error) || !CheckCoordinate(in.Y, error)) {
            return false;
        }
        in.Holes.push_back({tarvolk::Millimetres(in.X), tarvolk::Millimetres(in.Y), tarvolk::Millimetres(diameter), 0});
    }
    return true;
}

// One line of the file; false with the error when it cannot be read.
bool ImportLine(std::string_view line, Import& in, std::string& error)
{
    if (line.empty()) {
        return true;
    }
    if (line[0] == 'X' || line[0] == 'Y' || line[0] == 'R') { // most lines: no other code starts so
        return in.InHeader || CoordinateCode(line, in, error);
    }
    if (ModeCode(line, in)) {
        return true;
    }
    if (StartsWith(line, "G05") || StartsWith(line, "G81")) {
        in.Routing = false;
        line.remove_prefix(3);
        if (line.empty()) {
            return true;
        }
    }
    if (line[0] == 'T') {
        return ToolCode(line, in, error);
    }
    if (in.InHeader || line[0] == 'M' || (line[0] == 'G' && line.find_first_of("XY") == std::string_view::npos)) {
        return true; // FMAT, ICI, VER and other settings; other M and G codes
    }
    return CoordinateCode(line, in, error);
}

// The whole file once, with the zeros as in.Format starts with.
bool ReadFile(const std::string& text, const std::string& name, Import& in, std::string& error)
{
    excellon::LineReader lines(text);
    excellon::Line line;
    std::string cleaned;
    while (!in.Ended && lines.Next(line)) {
        in.Code = line.Code;
        const std::size_t before = in.Holes.size();
        if (!ImportLine(Clean(line.Code, cleaned), in, error)) {
            error = name + ":" + std::to_string(line.Number) + ": " + error;
            return false;
        }
        for (std::size_t i = before; i < in.Holes.size(); ++i) {
            in.Holes[i].Line = line.Number;
        }
    }
    return true;
}

// The options, else the writer's comments, for the zeros and the format.
bool ReadHints(const std::string& text, const ImportOptions& options, Import& in, std::string& error)
{
    excellon::LineReader lines(text);
    excellon::Line line;
    while (lines.Next(line)) {
        if (!line.Comment.empty()) {
            excellon::ReadWriterComment(line.Comment, in.Hints);
        }
    }
    in.ZerosGiven = !options.Zeros.empty();
    in.FormatGiven = !options.Format.empty();
    if (in.ZerosGiven && !excellon::ParseZerosOption(options.Zeros, in.Hints)) {
        error = "--zeros takes lz (leading zeros kept) or tz (trailing zeros kept), not '" + options.Zeros + "'";
        return false;
    }
    if (in.FormatGiven && !excellon::ParseFormatOption(options.Format, in.Hints)) {
        error = "--format takes INTEGER:DECIMAL digits such as 2:4, not '" + options.Format + "'";
        return false;
    }
    if (in.Hints.IntegerDigits + in.Hints.DecimalDigits > 0) {
        in.Format.IntegerDigits = in.Hints.IntegerDigits;
        in.Format.DecimalDigits = in.Hints.DecimalDigits;
    }
    in.Format.LeadingZerosKept = in.Hints.LeadingZerosKept != 0;
    return true;
}

} // namespace

bool ImportExcellon(const std::string& text, const std::string& name, ImportResult& result, std::string& error,
                    const ImportOptions& options)
{
    if (const std::string_view body = WithoutByteOrderMark(text); body.size() != text.size()) {
        return ImportExcellon(std::string(body), name, result, error, options);
    }
    result = ImportResult{};
    Import first;
    if (!ReadHints(text, options, first, error) || !ReadFile(text, name, first, error)) {
        return false;
    }
    Import* in = &first;
    Import again; // read once more if the digits decide for TZ
    if (first.Evidence.Any) {
        bool leadingZerosKept = true;
        std::string reason;
        if (!excellon::ZerosFromDigits(first.Evidence, first.Format.Width(), leadingZerosKept, reason)) {
            error = name + ": the header names no zeros (LZ or TZ), and the digits do not settle it: " + reason +
                    "; give --zeros lz or --zeros tz";
            return false;
        }
        if (!leadingZerosKept) {
            ReadHints(text, options, again, error);
            again.Hints.LeadingZerosKept = 0;
            again.Format.LeadingZerosKept = false;
            if (!ReadFile(text, name, again, error)) {
                return false;
            }
            in = &again;
        }
        result.Notes.push_back(name + ": the header names no zeros; assumed " + excellon::DescribeFormat(in->Format) +
                               ", since " + reason + " (--zeros and --format override)");
    } else if (first.ZerosGiven || (first.Hints.LeadingZerosKept >= 0 && !first.ZerosNamed)) {
        result.Notes.push_back(name + ": read as " + excellon::DescribeFormat(first.Format) +
                               (first.ZerosGiven ? ", as --zeros says" : ", as the writer's comment says"));
    }
    if (in->ToolImplied) {
        result.Notes.push_back(name + ": holes come before any tool is selected; the file defines one tool, T" +
                               std::to_string(in->Tool) + ", so they are drilled with it");
    }
    if (in->Holes.empty()) {
        error = name + ": no holes: " +
                (text.empty()     ? "the file is empty"
                 : in->HeaderOpen ? "the file ends inside its header (M48 without %): it is cut off"
                                  : "the file drills none");
        return false;
    }
    if (in->HeaderOpen) {
        result.Notes.push_back("warning: " + name + " ends inside its header (M48 without %): it may be cut off");
    } else if (!in->Ended) {
        result.Notes.push_back("warning: " + name + " has no end code (M30): it may be cut off");
    }
    result.Holes = std::move(in->Holes);
    if (in->Routed > 0) {
        result.Notes.push_back(std::to_string(in->Routed) + " routed paths were left out: they are no holes");
    }
    if (in->Slots > 0) {
        result.Notes.push_back(std::to_string(in->Slots) + " slots (G85) were left out: they are no holes");
    }
    return true;
}

} // namespace tarvolk
