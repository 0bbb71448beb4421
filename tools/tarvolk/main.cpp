// tarvolk: a small host for the Tarvolk driver. It loads the library at run
// time and drives it through its eight exports and records only, as a CAD
// host does: a hole list in, an Excellon drill program out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DrillMap.h"
#include "ExcellonImport.h"
#include "HoleList.h"
#include "OutputFile.h"
#include "ParamOptions.h"
#include "ProgramReader.h"
#include "ToolFitting.h"
#include "hostkit/DriverHost.h"
#include "tarvolk.h"

namespace tarvolk {
namespace {

enum ExitCode { Ok = 0, BadInput = 1, DriverRefused = 2, NoLibrary = 3 };

const char* const Usage = R"(usage:
  tarvolk drill HOLES.csv [-o PROGRAM] [--map MAP.svg] [options] [parameter options]
  tarvolk map PROGRAM [-o MAP.svg] [parameter options]
  tarvolk import OTHER.drl [-o HOLES.csv]
  tarvolk params [parameter options]
  tarvolk tools

drill options:
  -o, --output FILE     the program ("-" for standard output); default: HOLES
                        with the driver's file extension
  --map FILE            also draw what the program drills, as an SVG page
  --inch                the hole list is in inches (default: millimetres)
  --resolution MM       millimetres per coordinate unit (default 0.01)
  --exact-tools         a tool for each diameter, numbered in 10 um units,
                        instead of the nearest tool of the driver's library
  --order ORDER         as-given (default) or by-tool
  --fit RULE            nearest (default) or up: the library tool of the
                        nearest diameter, or of the nearest not smaller
  --fit-tolerance TOL   how far that tool may be from the hole, in mm or as
                        a percentage (5%); default 0.1 mm; beyond it the
                        hole is refused
  --allow-overflow      write coordinates wider than the digit count anyway
  --library PATH        the driver library (default: beside this program)

parameter options (made from the driver's parameter table; see `tarvolk params`):
  --NAME VALUE, --NAME=VALUE, --set LABEL=VALUE
  choices by name (case and '>' marks ignored) or by index
)";

std::string* ProgramSink = nullptr;

void TARVOLK_CALL CollectProgram(const uint8_t* buffer, int32_t count)
{
    ProgramSink->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
}

struct Arguments {
    std::vector<std::string> Positional;
    std::string Output;
    std::string Map;
    std::string Library;
    std::string Order = "as-given";
    double Resolution = 0.01;
    bool Inch = false;
    bool ExactTools = false;
    FitOptions Fit;
    bool AllowOverflow = false;
    std::vector<std::pair<std::string, std::string>> Params; // option name or label, value
};

int Fail(const std::string& message, ExitCode code = BadInput)
{
    std::cerr << "tarvolk: " << message << "\n";
    return code;
}

bool ParseArguments(int argc, char** argv, Arguments& args, std::string& error)
{
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos && arg.rfind("--set", 0) != 0) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            hasValue = true;
        }
        const auto next = [&](std::string& into) {
            if (hasValue) {
                into = value;
                return true;
            }
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (arg == "-o" || arg == "--output") {
            if (!next(args.Output)) {
                return false;
            }
        } else if (arg == "--map") {
            if (!next(args.Map)) {
                return false;
            }
        } else if (arg == "--library") {
            if (!next(args.Library)) {
                return false;
            }
        } else if (arg == "--order") {
            if (!next(args.Order)) {
                return false;
            }
            if (args.Order != "as-given" && args.Order != "by-tool") {
                error = "--order takes as-given or by-tool, not '" + args.Order + "'";
                return false;
            }
        } else if (arg == "--resolution") {
            std::string text;
            if (!next(text)) {
                return false;
            }
            std::istringstream in(text);
            in.imbue(std::locale::classic());
            if (!(in >> args.Resolution) || !in.eof() || !(args.Resolution > 0) || !std::isfinite(args.Resolution)) {
                error = "--resolution takes millimetres per unit greater than 0, not '" + text + "'";
                return false;
            }
        } else if (arg == "--fit" || arg == "--fit-tolerance") {
            std::string text;
            if (!next(text)) {
                return false;
            }
            if (arg == "--fit" ? !ParseFitRule(text, args.Fit.Rule, error)
                               : !ParseFitTolerance(text, args.Fit.Tolerance, error)) {
                return false;
            }
        } else if (arg == "--inch") {
            args.Inch = true;
        } else if (arg == "--mm") {
            args.Inch = false;
        } else if (arg == "--exact-tools") {
            args.ExactTools = true;
        } else if (arg == "--allow-overflow") {
            args.AllowOverflow = true;
        } else if (arg == "--set") {
            std::string setting;
            if (!next(setting)) {
                return false;
            }
            const std::string::size_type equals = setting.find('=');
            if (equals == std::string::npos) {
                error = "--set takes LABEL=VALUE, not '" + setting + "'";
                return false;
            }
            args.Params.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        } else if (arg.rfind("--", 0) == 0 && arg.size() > 2) {
            std::string text;
            if (!next(text)) {
                return false;
            }
            args.Params.emplace_back(arg.substr(2), text);
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else {
            args.Positional.push_back(arg);
        }
    }
    return true;
}

struct Session {
    hostkit::DriverApi Api;
    DriverDescr* Descriptor = nullptr;
    std::vector<ParamOption> Options;
};

int OpenSession(const Arguments& args, Session& session)
{
    std::string error;
    const std::string path = args.Library.empty() ? hostkit::DefaultLibraryPath() : args.Library;
    if (!hostkit::LoadDriver(path, session.Api, error)) {
        return Fail(error, NoLibrary);
    }
    session.Descriptor = session.Api.GetDescrPtr440();
    session.Options = ReadParamOptions(*session.Descriptor, session.Api.GetParamPtr);
    for (const auto& [name, text] : args.Params) {
        const ParamOption* option = FindOption(session.Options, name);
        if (option == nullptr) {
            return Fail("unknown option --" + name + " (see `tarvolk params` for the driver's parameters)");
        }
        int32_t value = 0;
        if (!ParseOptionValue(*option, text, value, error)) {
            return Fail(error);
        }
        session.Api.SetParamValue(option->Index, value);
    }
    return Ok;
}

int32_t CurrentValue(const Session& session, int32_t index) { return session.Api.GetParamPtr(index)->Value; }

TapeCoding CodingOf(const Session& session)
{
    return CodingForParams(CurrentValue(session, TARVOLK_PARAM_OUTPUT_CODE),
                           CurrentValue(session, TARVOLK_PARAM_EVEN_PARITY));
}

std::string TextOf(const TarvolkText30& text) { return std::string(text.Chars, text.Length); }

int ShowParams(const Session& session)
{
    std::cout << "Parameters of " << std::string(session.Descriptor->Name.Chars, session.Descriptor->Name.Length)
              << " (" << std::string(session.Descriptor->ModuleName.Chars, session.Descriptor->ModuleName.Length)
              << ", programs " << std::string(session.Descriptor->FileExt.Chars, session.Descriptor->FileExt.Length)
              << ")\n\n";
    for (const ParamOption& option : session.Options) {
        const int32_t value = CurrentValue(session, option.Index);
        std::string label = MarkedLabel(option.Label);
        label.resize(std::max<std::size_t>(label.size(), 28), ' ');
        std::cout << "  " << label << " " << DescribeValue(option, value) << "\n";
        std::cout << "      --" << option.OptionName << "  ";
        if (option.Kind == TARVOLK_KIND_CHOICE) {
            for (std::size_t i = 0; i < option.Choices.size(); ++i) {
                std::cout << (i == 0 ? "" : " | ") << i << " " << MarkedLabel(option.Choices[i]);
            }
        } else {
            std::cout << option.Min << " to " << option.Max;
        }
        std::cout << "\n";
    }
    return Ok;
}

int ShowTools(const Session& session)
{
    const ToolRec* library = session.Descriptor->ToolTablePtr;
    std::cout << "Tool library: " << session.Descriptor->ToolCount << " tools\n";
    for (int32_t k = 0; k < session.Descriptor->ToolCount && k < session.Descriptor->MaxTools; ++k) {
        char line[96];
        std::snprintf(line, sizeof line, "  %3d  T%-5d %8s mm  %s\n", static_cast<int>(k + 1),
                      static_cast<int>(library[k].ToolNumber), Millimetres(library[k].Diameter).c_str(),
                      TextOf(library[k].Name).c_str());
        std::cout << line;
    }
    return Ok;
}

int DigitsNeeded(int64_t value)
{
    uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

// Writes the drill map of a program the library sent.
bool WriteMap(const Session& session, const std::string& bytes, const std::string& path, double resolution,
              const std::string& title, const std::map<int32_t, double>& diameters,
              const std::vector<std::string>& inputs, std::string& error)
{
    std::string text;
    ReadProgram program;
    if (!DecodeTape(bytes, CodingOf(session), text, error) ||
        !ParseProgram(text, CurrentValue(session, TARVOLK_PARAM_DIGITS), program, error)) {
        error = "cannot read the program back for the map: " + error;
        return false;
    }
    MapOptions options;
    options.MillimetresPerUnit = resolution;
    options.Title = title;
    options.KnownDiameters = diameters;
    return WriteWholeFile(path, DrillMapSvg(program, options), inputs, error);
}

std::string DefaultOutput(const std::string& input, const std::string& extension)
{
    const std::string::size_type slash = input.find_last_of("/\\");
    const std::string::size_type dot = input.find_last_of('.');
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? input.substr(0, dot) : input;
    return stem + extension;
}

int Drill(const Arguments& args, Session& session)
{
    if (args.Positional.size() != 1) {
        return Fail("drill takes one hole list\n" + std::string(Usage));
    }
    const std::string& input = args.Positional[0];
    std::string error;
    HoleList list;
    if (!ReadHoleList(input, args.Inch ? LengthUnit::Inch : LengthUnit::Millimetre, list, error)) {
        return Fail(error);
    }

    // Coordinates in the library's integer units, checked against the digit count.
    const int32_t digits = CurrentValue(session, TARVOLK_PARAM_DIGITS);
    struct UnitHole {
        int32_t X, Y, Diameter, Index;
    };
    std::vector<UnitHole> holes;
    std::vector<int32_t> diameters;
    int overflowing = 0;
    for (const ListedHole& h : list.Holes) {
        const double x = std::round(h.X / args.Resolution);
        const double y = std::round(h.Y / args.Resolution);
        const auto where = input + ":" + std::to_string(h.Line) + ": ";
        if (std::fabs(x) > 2147483647.0 || std::fabs(y) > 2147483647.0) {
            return Fail(where + "the coordinate does not fit the library's 32-bit units at this resolution");
        }
        const auto ux = static_cast<int32_t>(x);
        const auto uy = static_cast<int32_t>(y);
        const int needed = std::max(DigitsNeeded(ux), DigitsNeeded(uy));
        if (needed > digits) {
            if (!args.AllowOverflow) {
                return Fail(where + "the coordinate needs " + std::to_string(needed) + " digits but the program has " +
                            std::to_string(digits) +
                            " (--number-of-digits); a reader would misplace it (--allow-overflow writes it anyway)");
            }
            ++overflowing;
        }
        int32_t diameter = 0;
        if (!DiameterMicrometres(h.Diameter, diameter, error)) {
            return Fail(where + error);
        }
        holes.push_back({ux, uy, diameter, 0});
        diameters.push_back(holes.back().Diameter);
    }
    if (overflowing > 0) {
        std::cerr << "tarvolk: warning: " << overflowing << " holes have coordinates wider than " << digits
                  << " digits\n";
    }

    ToolFit fit;
    FitOptions fitting = args.Fit;
    fitting.Exact = args.ExactTools;
    if (!FitTools(diameters, session.Descriptor->ToolTablePtr, session.Descriptor->ToolCount, fitting, fit, error)) {
        const auto refused = std::find(diameters.begin(), diameters.end(), fit.Refused);
        const int line = fit.Refused != 0 && refused != diameters.end()
                             ? list.Holes[static_cast<std::size_t>(refused - diameters.begin())].Line
                             : 0;
        return Fail(input + ":" + (line > 0 ? std::to_string(line) + ":" : "") + " " + error);
    }
    std::map<int32_t, double> toolDiameters;
    for (const FittedTool& tool : fit.Tools) {
        session.Descriptor->JobToolTablePtr[tool.Index] = tool.Tool;
        toolDiameters[int32_t{tool.Tool.ToolNumber}] = tool.Tool.Diameter / 1000.0; // a copy: the record is packed
    }
    for (UnitHole& h : holes) {
        h.Index = IndexFor(fit, h.Diameter);
    }
    if (args.Order == "by-tool") {
        std::stable_sort(holes.begin(), holes.end(),
                         [](const UnitHole& a, const UnitHole& b) { return a.Index < b.Index; });
    }

    std::string program;
    ProgramSink = &program;
    std::size_t drilled = 0;
    const hostkit::DriverError refused = hostkit::RunCatchingDriverError([&] {
        session.Api.OpenEquip(CollectProgram, 0, 0, 0, 0);
        for (const UnitHole& h : holes) {
            session.Api.DrillHole(h.X, h.Y, h.Index);
            ++drilled;
        }
        session.Api.CloseEquip();
    });
    ProgramSink = nullptr;
    if (refused.Raised) {
        return Fail("the driver refused hole " + std::to_string(drilled + 1) + " of " + std::to_string(holes.size()) +
                        ": " + refused.Message + "; no program was written",
                    DriverRefused);
    }

    const std::string output =
        args.Output.empty()
            ? DefaultOutput(input, std::string(session.Descriptor->FileExt.Chars, session.Descriptor->FileExt.Length))
            : args.Output;
    if (!WriteWholeFile(output, program, {input}, error)) {
        return Fail(error);
    }
    for (const std::string& line : SubstitutionReport(fit)) {
        std::cerr << "tarvolk: " << line << "\n";
    }
    std::cerr << "tarvolk: " << holes.size() << " holes, " << fit.Tools.size() << " tools, " << program.size()
              << " bytes -> " << (output == "-" ? "standard output" : output) << "\n";
    if (!args.Map.empty()) {
        if (!WriteMap(session, program, args.Map, args.Resolution, input, toolDiameters, {input, output}, error)) {
            return Fail(error);
        }
        std::cerr << "tarvolk: drill map -> " << args.Map << "\n";
    }
    return Ok;
}

int Map(const Arguments& args, Session& session)
{
    if (args.Positional.size() != 1) {
        return Fail("map takes one program\n" + std::string(Usage));
    }
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(args.Positional[0], bytes, error)) {
        return Fail(error);
    }
    const std::string output = args.Output.empty() ? DefaultOutput(args.Positional[0], ".svg") : args.Output;
    if (!WriteMap(session, bytes, output, args.Resolution, args.Positional[0], {}, {args.Positional[0]}, error)) {
        return Fail(error);
    }
    std::cerr << "tarvolk: drill map -> " << output << "\n";
    return Ok;
}

// An Excellon file of another program as a hole list, so that `drill` can
// write it again in this library's dialect.
int Import(const Arguments& args)
{
    if (args.Positional.size() != 1) {
        return Fail("import takes one drill file\n" + std::string(Usage));
    }
    const std::string& input = args.Positional[0];
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(input, bytes, error)) {
        return Fail(error);
    }
    ImportResult imported;
    if (!ImportExcellon(bytes, input, imported, error)) {
        return Fail(error);
    }
    const std::string output = args.Output.empty() ? DefaultOutput(input, ".csv") : args.Output;
    if (!WriteWholeFile(output, FormatHoleList(imported.Holes, "imported from " + input), {input}, error)) {
        return Fail(error);
    }
    for (const std::string& note : imported.Notes) {
        std::cerr << "tarvolk: " << note << "\n";
    }
    std::cerr << "tarvolk: " << imported.Holes.size() << " holes -> " << (output == "-" ? "standard output" : output)
              << "\n";
    return Ok;
}

int Run(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0 ||
        std::strcmp(argv[1], "help") == 0) {
        std::cout << Usage;
        return argc < 2 ? BadInput : Ok;
    }
    const std::string command = argv[1];
    if (command != "drill" && command != "map" && command != "params" && command != "tools" && command != "import") {
        return Fail("unknown command '" + command + "'\n" + Usage);
    }
    Arguments args;
    std::string error;
    if (!ParseArguments(argc, argv, args, error)) {
        return Fail(error);
    }
    if (command == "import") {
        return Import(args); // needs no driver
    }
    Session session;
    if (const int opened = OpenSession(args, session); opened != Ok) {
        return opened;
    }
    if (command == "params") {
        return ShowParams(session);
    }
    if (command == "tools") {
        return ShowTools(session);
    }
    if (command == "map") {
        return Map(args, session);
    }
    return Drill(args, session);
}

} // namespace
} // namespace tarvolk

int main(int argc, char** argv) { return tarvolk::Run(argc, argv); }
