#!/usr/bin/env python3
"""Whole processes side by side: pendral-driver against xmllint and qscxmlc on machines of the same
size, medians of several runs, printed as ratios with the goal each must meet.

    bench/process_ratios.py [--driver PATH] [--runs N]

The driver should be a Release build (cmake -DCMAKE_BUILD_TYPE=Release). Installs the package that
holds qscxmlc when it is missing. Exit status 1 when a goal is missed.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

QSCXMLC_PACKAGE = "libqt6scxml6-bin"
QSCXMLC_PATHS = ["/usr/lib/qt6/libexec/qscxmlc", "/usr/lib/qt6/bin/qscxmlc"]

INPUTS = 200  # on 100 digital-input objects, two each
OUTPUTS = 100  # on 50 digital-output objects, two each


def input_name(i):
    return "in%d" % i


def output_name(i):
    return "out%d" % i


def state_name(i):
    return "Init" if i == 0 else "S%d" % i


def condition_names(s, t):
    """The one to four input names of a transition's condition, and the form that joins them."""
    a = (s * 7 + t * 13) % INPUTS
    names = [a, (a + 1 + s // INPUTS) % INPUTS, (a + 5 + t) % INPUTS, (a + 11 + s % 17) % INPUTS]
    return [input_name(n) for n in names], (s + t) % 4


def vfsmml_condition(s, t):
    (n1, n2, n3, n4), form = condition_names(s, t)
    ci = lambda name: "<ci>%s</ci>" % name
    if form == 0:
        return ci(n1)
    if form == 1:
        return "<apply><and/>%s%s</apply>" % (ci(n1), ci(n2))
    if form == 2:
        return "<apply><or/><apply><and/>%s%s</apply>%s</apply>" % (ci(n1), ci(n2), ci(n3))
    return "<apply><and/><apply><or/>%s%s</apply>%s%s</apply>" % (ci(n1), ci(n2), ci(n3), ci(n4))


def scxml_condition(s, t):
    (n1, n2, n3, n4), form = condition_names(s, t)
    if form == 0:
        return n1
    if form == 1:
        return "%s &amp;&amp; %s" % (n1, n2)
    if form == 2:
        return "%s &amp;&amp; %s || %s" % (n1, n2, n3)
    return "(%s || %s) &amp;&amp; %s &amp;&amp; %s" % (n1, n2, n3, n4)


def vfsmml_machine(states, transitions):
    return ('<?xml version="1.0" encoding="iso-8859-2" ?>\n<vfsmml>\n%s</vfsmml>\n'
            % vfsmml_machine_element(states, transitions))


def vfsmml_project(machines, states, transitions):
    """A project of machines of one shape, each of a type of its own with one object."""
    w = ['<?xml version="1.0" encoding="iso-8859-2" ?>\n<vfsmml project="TRUE">\n  <Name>plant</Name>\n']
    for m in range(machines):
        prefix = "".join(chr(65 + (m // 26 ** k) % 26) for k in (2, 1, 0))
        w.append(vfsmml_machine_element(states, transitions, "m%d" % m, prefix, "m%d_1" % m))
    w.append("</vfsmml>\n")
    return "".join(w)


def vfsmml_machine_element(states, transitions, type_name="big", prefix="BIG", instance=None):
    w = ['  <VFSM type="vfsm" RefPoint="20;40">\n',
         "    <Type>%s</Type>\n    <Description image=\"Graphics/big.jpg\"></Description>\n" % type_name,
         "    <Prefix>%s</Prefix>\n" % prefix]
    if instance is not None:
        w.append("    <Object><Name>%s</Name><Description></Description></Object>\n" % instance)
    w.append("    <IOid id=\"1\"><Name>MyCmd</Name><Type>CMD-IN</Type></IOid>\n")
    oid = 2
    for o in range(INPUTS // 2):
        w.append('    <IOid id="%d"><Name>Key%d</Name><Type>DI</Type>\n' % (oid, o))
        w.append("      <Input><Name>%s</Name><Value>HIGH</Value></Input>\n" % input_name(2 * o))
        w.append("      <Input><Name>%s</Name><Value>LOW</Value></Input>\n    </IOid>\n" % input_name(2 * o + 1))
        oid += 1
    for o in range(OUTPUTS // 2):
        w.append('    <IOid id="%d"><Name>Drive%d</Name><Type>DO</Type>\n' % (oid, o))
        w.append("      <Output><Name>%s</Name><Value>High</Value></Output>\n" % output_name(2 * o))
        w.append("      <Output><Name>%s</Name><Value>Low</Value></Output>\n    </IOid>\n" % output_name(2 * o + 1))
        oid += 1
    for s in range(states):
        w.append('    <State id="%d" Pos="0;0"><Name>%s</Name>' % (s + 1, state_name(s)))
        w.append("<EntryAction>%s</EntryAction><ExitAction>%s</ExitAction>\n"
                 % (output_name(s % OUTPUTS), output_name((s + 7) % OUTPUTS)))
        w.append("      <InputAction><Condition><apply><or/><ci>%s</ci><ci>%s</ci></apply></Condition>"
                 "<Action>%s</Action></InputAction>\n"
                 % (input_name(s % INPUTS), input_name((s + 3) % INPUTS), output_name((s + 1) % OUTPUTS)))
        for t in range(transitions):
            w.append('      <Transition Pos="0;0"><Priority>%d</Priority><Condition>%s</Condition>'
                     "<StateName>%s</StateName></Transition>\n"
                     % (t + 1, vfsmml_condition(s, t), state_name((s + t + 1) % states)))
        w.append("    </State>\n")
    w.append("  </VFSM>\n")
    return "".join(w)


def scxml_machine(states, transitions):
    """The same states, entry, exit and input actions and transitions as an SCXML state machine."""
    w = ['<?xml version="1.0" encoding="UTF-8"?>\n<scxml xmlns="http://www.w3.org/2005/07/scxml" '
         'version="1.0" name="Big" initial="Init" datamodel="ecmascript">\n  <datamodel>\n']
    for i in range(INPUTS):
        w.append('    <data id="%s" expr="false"/>\n' % input_name(i))
    w.append("  </datamodel>\n")
    for s in range(states):
        w.append('  <state id="%s">\n    <onentry><send event="%s"/></onentry>\n'
                 '    <onexit><send event="%s"/></onexit>\n'
                 % (state_name(s), output_name(s % OUTPUTS), output_name((s + 7) % OUTPUTS)))
        w.append('    <transition event="tick" cond="%s || %s" type="internal"><send event="%s"/></transition>\n'
                 % (input_name(s % INPUTS), input_name((s + 3) % INPUTS), output_name((s + 1) % OUTPUTS)))
        for t in range(transitions):
            w.append('    <transition event="tick" cond="%s" target="%s"/>\n'
                     % (scxml_condition(s, t), state_name((s + t + 1) % states)))
        w.append("  </state>\n")
    w.append("</scxml>\n")
    return "".join(w)


def run(args, cwd):
    """Wall time in seconds and the rusage of one process."""
    with tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        proc = subprocess.Popen(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=err)
        _, status, usage = os.wait4(proc.pid, 0)
        elapsed = time.perf_counter() - start
        code = os.waitstatus_to_exitcode(status)
        if code != 0:
            err.seek(0)
            sys.exit("%s failed (%d): %s" % (" ".join(args), code, err.read().decode(errors="replace")[-500:]))
    return elapsed, usage


def cpu_seconds(usage):
    return usage.ru_utime + usage.ru_stime


def median_of(args, cwd, runs):
    return statistics.median(run(args, cwd)[0] for _ in range(runs))


CPU_RATIOS = []  # (what, ratio of the median processor times): shown beside the wall-clock goals


def medians_side_by_side(first, second, cwd, runs, what):
    """The two commands in turn, so that the machine's load weighs on both alike. Wall-clock medians;
    the ratio of the processor-time medians is kept for the report."""
    a, b, cpu_a, cpu_b = [], [], [], []
    for _ in range(runs):
        for times, cpus, args in ((a, cpu_a, first), (b, cpu_b, second)):
            elapsed, usage = run(args, cwd)
            times.append(elapsed)
            cpus.append(cpu_seconds(usage))
    CPU_RATIOS.append((what, statistics.median(cpu_a) / max(statistics.median(cpu_b), 1e-6)))
    return statistics.median(a), statistics.median(b)


def peak_memory(args, cwd):
    """Peak resident memory in bytes. Measured by GNU time: the rusage of a child of this script
    would count the script's own memory, which the child has until it executes the program."""
    report = os.path.join(cwd, "peak.txt")
    run([find_tool("time", ["/usr/bin/time"], "time"), "-f", "%M", "-o", report] + args, cwd)
    with open(report) as f:
        return int(f.read().split()[-1]) * 1024


def find_tool(name, paths, package):
    """The tool's path; its Debian package is installed first when it is missing."""
    for path in paths:
        if os.access(path, os.X_OK):
            return path
    print("%s is missing: installing %s" % (name, package), flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends", package],
                   check=True, env=env)
    for path in paths:
        if os.access(path, os.X_OK):
            return path
    sys.exit("%s not found after installing %s" % (name, package))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--driver", default=os.path.join(here, "..", "out", "rel", "tools", "driver",
                                                         "pendral-driver"))
    parser.add_argument("--runs", type=int, default=7)
    options = parser.parse_args()
    driver = os.path.abspath(options.driver)
    if not os.access(driver, os.X_OK):
        sys.exit("no driver at %s (build it: cmake -S . -B out/rel -G Ninja -DCMAKE_BUILD_TYPE=Release "
                 "-DPENDRAL_GUI=OFF && cmake --build out/rel --target pendral-driver)" % driver)
    xmllint = find_tool("xmllint", ["/usr/bin/xmllint"], "libxml2-utils")
    qscxmlc = find_tool("qscxmlc", QSCXMLC_PATHS, QSCXMLC_PACKAGE)
    runs = options.runs

    work = tempfile.mkdtemp(prefix="pendral-ratios-")
    results = []  # (what, value, goal, met)

    def goal(what, value, limit, unit=""):
        results.append((what, value, limit, unit, value <= limit))

    try:
        def machine(name, states, transitions):
            folder = os.path.join(work, name)
            os.makedirs(folder)
            xml = os.path.join(folder, "source.xml")
            with open(xml, "w", encoding="ascii") as f:
                f.write(vfsmml_machine(states, transitions))
            fsm = os.path.join(folder, name + ".fsm")
            run([driver, "import-xml", xml, fsm], folder)
            return folder, xml, fsm

        # import-xml against xmllint on the same file, and its growth from 2,000 to 20,000 states: the
        # two sizes are imported in turn too, so that both see the machine alike.
        small, small_xml, _ = machine("import2000", 2000, 3)
        large, large_xml, _ = machine("import20000", 20000, 3)
        small_target = os.path.join(small, "imported.fsm")
        large_target = os.path.join(large, "imported.fsm")
        t_import, t_lint = medians_side_by_side([driver, "import-xml", small_xml, small_target],
                                                [xmllint, "--noout", small_xml], small, runs,
                                                "import-xml / xmllint")
        print("import-xml 2000 states: %.1f ms, xmllint --noout: %.1f ms" % (t_import * 1e3, t_lint * 1e3))
        goal("import-xml / xmllint --noout (2,000 states)", t_import / t_lint, 2.0)
        t_large, t_small = medians_side_by_side([driver, "import-xml", large_xml, large_target],
                                                [driver, "import-xml", small_xml, small_target], small, runs,
                                                "import per state, 20,000 / 2,000")
        CPU_RATIOS[-1] = (CPU_RATIOS[-1][0], CPU_RATIOS[-1][1] * 2000 / 20000)
        print("import-xml 20000 states: %.1f ms (2000 states beside it: %.1f ms)" % (t_large * 1e3, t_small * 1e3))
        goal("import-xml time per state, 20,000 / 2,000", (t_large / 20000) / (t_small / 2000), 1.2)

        # import-xml of 50,000 states: its peak memory against xmllint's on the same file, and its time
        # per state against that of 2,000 states.
        huge, huge_xml, _ = machine("import50000", 50000, 3)
        huge_target = os.path.join(huge, "imported.fsm")
        peak_import = peak_memory([driver, "import-xml", huge_xml, huge_target], huge)
        peak_lint = peak_memory([xmllint, "--noout", huge_xml], huge)
        print("import-xml 50000 states: peak %.1f MB, xmllint --noout: %.1f MB" % (peak_import / 1e6, peak_lint / 1e6))
        goal("import-xml peak / xmllint --noout peak (50,000 states)", peak_import / peak_lint, 1.0)
        t_huge, t_small = medians_side_by_side([driver, "import-xml", huge_xml, huge_target],
                                               [driver, "import-xml", small_xml, small_target], small,
                                               max(3, runs // 2), "import per state, 50,000 / 2,000")
        CPU_RATIOS[-1] = (CPU_RATIOS[-1][0], CPU_RATIOS[-1][1] * 2000 / 50000)
        print("import-xml 50000 states: %.1f ms (2000 states beside it: %.1f ms)" % (t_huge * 1e3, t_small * 1e3))
        goal("import-xml time per state, 50,000 / 2,000", (t_huge / 50000) / (t_small / 2000), 1.2)
        shutil.rmtree(huge, ignore_errors=True)

        # Build all of 200 machines of 500 states: its peak memory.
        plant = os.path.join(work, "plant")
        os.makedirs(plant)
        plant_xml = os.path.join(work, "plant.prj.xml")
        with open(plant_xml, "w", encoding="ascii") as f:
            f.write(vfsmml_project(200, 500, 3))
        run([driver, "import-xml", plant_xml, plant], work)
        with open(os.path.join(plant, "StringRes.txt"), "w", encoding="ascii", newline="") as f:
            f.write("IDS_HELLO\t\tHello\r\n")
        peak = peak_memory([driver, "build-all", os.path.join(plant, "plant.prj")], plant)
        print("build-all 200 machines of 500 states: peak %.1f MB" % (peak / 1e6))
        goal("build-all peak memory (200 machines of 500 states)", peak / 1e6, 60.0, " MB")
        shutil.rmtree(plant, ignore_errors=True)

        # export-xml against xmllint on its output.
        folder, _, fsm = machine("export", 2000, 3)
        run([driver, "export-xml", fsm], folder)
        t_export, t_lint = medians_side_by_side([driver, "export-xml", fsm],
                                                [xmllint, "--noout", fsm[:-4] + ".xml"], folder, runs,
                                                "export-xml / xmllint")
        print("export-xml 2000 states: %.1f ms, xmllint --noout on its output: %.1f ms"
              % (t_export * 1e3, t_lint * 1e3))
        goal("export-xml / xmllint --noout on its output (2,000 states)", t_export / t_lint, 0.5)

        # build with its XML export against qscxmlc on the SCXML twin; the build's peak memory.
        folder, _, fsm = machine("build", 5000, 3)
        scxml = os.path.join(folder, "twin.scxml")
        with open(scxml, "w", encoding="ascii") as f:
            f.write(scxml_machine(5000, 3))
        t_build, t_qsc = medians_side_by_side([driver, "build", fsm],
                                              [qscxmlc, "-o", os.path.join(folder, "twin_sm"), scxml], folder,
                                              runs, "build / qscxmlc")
        peak = peak_memory([driver, "build", fsm], folder)
        print("build 5000 states, 15000 transitions: %.1f ms, qscxmlc: %.1f ms; build peak %.1f MB"
              % (t_build * 1e3, t_qsc * 1e3, peak / 1e6))
        goal("build / qscxmlc (5,000 states, 15,000 transitions)", t_build / t_qsc, 0.1)
        goal("build peak memory (5,000 states)", peak / 1e6, 40.0, " MB")

        # dump against save of the same file.
        folder, _, fsm = machine("dump", 2000, 20)
        t_dump, t_save = medians_side_by_side([driver, "dump", fsm],
                                              [driver, "save", fsm, os.path.join(folder, "saved.fsm")], folder,
                                              runs, "dump / save")
        print("dump 2000 x 20: %.1f ms, save: %.1f ms" % (t_dump * 1e3, t_save * 1e3))
        goal("dump / save (2,000 states x 20 transitions)", t_dump / t_save, 3.0)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print()
    width = max(len(r[0]) for r in results)
    for what, value, limit, unit, met in results:
        print("%-*s  %6.2f%s  (goal <= %g%s)  %s" % (width, what, value, unit, limit, unit, "met" if met else "MISSED"))
    print("\nProcessor time (user + system) ratios, for comparison on a loaded machine:")
    for what, ratio in CPU_RATIOS:
        print("  %-34s %6.2f" % (what, ratio))
    return 0 if all(r[4] for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
