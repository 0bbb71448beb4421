#!/usr/bin/env bash
# The JSON reports of drill, stats and tools (--json), read by a JSON parser
# and held to the figures the text reports give for the same run.
#   json-reports.sh SOURCE_DIR WORK_DIR COMMAND...
set -uo pipefail
source_dir=$1
work=$2
shift 2
tarvolk=("$@")
examples="$source_dir/examples"
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

# check NAME: runs the Python checks of NAME on report.json, stdout.txt and
# stderr.txt (the text reports), a line of output per difference.
check() {
  local problems
  problems=$(python3 - "$1" <<'PY'
import json, re, sys
case = sys.argv[1]
report = json.load(open("report.json", encoding="utf-8"))
err = open("stderr.txt", encoding="utf-8").read().replace("\r", "")
out = open("stdout.txt", encoding="utf-8").read().replace("\r", "")
problems = []
def same(what, got, want):
    if got != want:
        problems.append(f"{case}: {what}: JSON {got!r}, text {want!r}")

def orders(text):
    # "written               5      1273.9 mm     2 min 38 s" per order
    return {m[0]: (int(m[1]), m[2]) for m in re.findall(r"^(?:tarvolk: )?(\S+) +(\d+) +([\d.]+) mm ", text, re.M)}

same("version", report["version"], 1)
if case.startswith("drill"):
    same("command", report["command"], "drill")
    reads = dict((m[1], int(m[0])) for m in re.findall(r"(\d+)(?: holes?)? from (\S+) \(", err))
    same("inputs", {i["name"]: i["holes"] for i in report["inputs"]}, reads)
    holes, tools, size, path = re.search(r"(\d+) holes?, (\d+) tools?, (\d+) bytes -> (\S+)", err).groups()
    same("holes", report["holes"], int(holes))
    same("tools", len(report["tools"]), int(tools))
    same("holes of the tools", sum(t["holes"] for t in report["tools"]), int(holes))
    same("program", report["outputs"][0], {"kind": "program", "path": path, "bytes": int(size)})
    same("read back", report["read_back"]["holes"], int(re.search(r"read back: (\d+) holes, as the job", err)[1]))
    for fitted in re.findall(r"([\d.]+) mm drilled with T(\d+) ", err):
        tool = [t for t in report["tools"] if t["number"] == int(fitted[1])]
        asked = [f"{d:.2f}" for d in tool[0]["asked_mm"]] if tool else []
        same(f"T{fitted[1]} asked {fitted[0]}", fitted[0] in asked, True)
    same("orders", {o["order"]: (o["tool_changes"], f"{o['travel_mm']:.1f}") for o in report["orders"]}, orders(err))
    # What was said before the report (which begins with what was read).
    said = err[:re.search(r"^tarvolk: .* from \S+ \((hole list|drill file)\)", err, re.M).start()]
    warned = [re.sub(r"^tarvolk: (warning: )?", "", line) for line in said.splitlines()]
    same("warnings", [(f"{w['file']}:{w['line']}: " if "file" in w else "") + w["text"] for w in report["warnings"]], warned)
elif case == "stats":
    same("command", report["command"], "stats")
    name, holes, tools = re.search(r"^(\S+): (\d+) holes, (\d+) tools$", out, re.M).groups()
    same("input", (report["inputs"][0]["name"], report["inputs"][0]["holes"]), (name, int(holes)))
    same("tools", len(report["tools"]), int(tools))
    same("holes of the tools", sum(t["holes"] for t in report["tools"]), int(holes))
    same("orders", {o["order"]: (o["tool_changes"], f"{o['travel_mm']:.1f}") for o in report["orders"]}, orders(out))
elif case == "library":
    same("source", report["source"], "library")
    listed = re.findall(r"^ +(\d+) +T(\d+) +([\d.]+) mm  (.*)$", out, re.M)
    same("tools", [(t["position"], t["number"], f"{t['diameter_mm']:.2f}", t["name"]) for t in report["tools"]],
         [(int(k), int(n), d, name) for k, n, d, name in listed])
elif case == "rack":
    same("source", report["source"], "rack")
    listed = re.findall(r"^  T(\d+) +([\d.]+) mm  line (\d+)(?:, a spare: T(\d+))?", out, re.M)
    same("tools", [(t["number"], f"{t['diameter_mm']:.2f}", t["line"], t["spare_of"]) for t in report["tools"]],
         [(int(n), d, int(line), int(s) if s else None) for n, d, line, s in listed])
print("\n".join(problems))
PY
  )
  [ -z "$problems" ] || fail "$problems"
}

# drill: the text report is on standard error either way; the document goes
# to standard output (--json) or whole into its file (--json=FILE).
cad=("$examples/board-PTH.drl" "$examples/board-NPTH.drl" --config "$examples/shop.toml")
expect 0 "read back: 369 holes" -- drill "${cad[@]}" -o cad.exc --json
cp stdout.txt report.json
check drill-stdout
expect 0 "" -- drill "${cad[@]}" -o cad.exc --json=cad.json
cp cad.json report.json
check drill-file
[ ! -s stdout.txt ] || fail "drill --json=FILE wrote to standard output: $(head -3 stdout.txt)"
# A panel, and warnings with their file and line and without.
printf 'M48\nMETRIC,TZ\nT1C0.8\n%%\nT1\nX1.0Y1.0\nG00X0Y0\nM15\nG01X5.0Y0\nM16\nX7.0Y7.0\nM30\n' >up.drl
printf '1,1,0.8\n2,2,0.8\n1,1,0.8\n' >twice.csv
expect 0 "warning: up.drl:11:" -- drill up.drl twice.csv -o up.exc --slots skip --panel 2x1 --panel-pitch 20,0 --json
cp stdout.txt report.json
check drill-warnings
python3 -c 'import json, sys; r = json.load(open("report.json")); sys.exit(r["panel"] != {"columns": 2, "rows": 1, "board_holes": 4} or r["warnings"][0]["file"] != "up.drl" or r["warnings"][0]["line"] != 11)' ||
  fail "the panel or the warning's place: $(cat report.json)"
# The document is an output as the program is: never an input, never with
# the program on standard output, and not written when the run fails.
cp twice.csv kept.csv
expect 1 "" -- drill twice.csv -o x.exc --json=twice.csv
cmp -s twice.csv kept.csv || fail "--json replaced an input"
expect 1 "--json and the program cannot both go to standard output" -- drill twice.csv -o - --json
printf '1,1,99\n' >refused.csv
expect 1 "" -- drill refused.csv -o refused.exc --json=refused.json
[ ! -e refused.json ] && [ ! -e refused.exc ] || fail "a refused run left its outputs"

# stats: with --json the document is standard output, in place of the text.
expect 0 "" -- stats cad.exc
cp stdout.txt stats.txt
expect 0 "" -- stats cad.exc --json=stats.json
cmp -s stdout.txt stats.txt || fail "stats --json=FILE changed the text report"
cp stats.json report.json
check stats
expect 0 "" -- stats cad.exc --json
cmp -s stdout.txt stats.json || fail "stats --json and --json=FILE differ"

# tools: the library and a rack.
expect 0 "" -- tools --json=library.json
cp library.json report.json
check library
expect 0 "" -- tools --rack "$examples/rack.txt" --json=rack.json
cp rack.json report.json
check rack
expect 1 "" -- tools --rack "$examples/rack.txt" --json="$examples/rack.txt"

# --json takes the next argument as its file: a file there that holds no
# JSON document (a user's list, written before the inputs) is never replaced;
# a report of an earlier run, an empty file and a device are.
printf 'x,y,diameter\n1,1,0.8\n' >mine.csv
printf '{\n  "board": {"version": 1, "command": "none"}\n}\n' >project.json
for mine in mine.csv project.json; do
  cp "$mine" mine.kept
  for run in "drill --json $mine twice.csv -o j.exc" "stats cad.exc --json $mine" "tools --json $mine"; do
    read -r -a words <<<"$run"
    expect 1 "$mine: is there and is no report of ours" -- "${words[@]}"
    cmp -s "$mine" mine.kept || fail "$run replaced a file that was no report of ours"
  done
done
: >empty.json
expect 0 "" -- stats cad.exc --json=empty.json
expect 0 "" -- stats cad.exc --json=empty.json
python3 -c 'import json,sys; json.load(open(sys.argv[1]))' empty.json || fail "a JSON report was not replaced by the next"
if [ "${OS:-}" != Windows_NT ] && [ -e /dev/null ] && [[ "${tarvolk[0]}" != *wine-run ]]; then
  expect 0 "" -- stats cad.exc --json=/dev/null
fi

[ "$failures" -eq 0 ] && echo "json reports: all cases pass"
[ "$failures" -eq 0 ]
