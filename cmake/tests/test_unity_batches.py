#!/usr/bin/env python3
"""The batching of test sources: sources that could change what another means stay apart, the rest
share batches, and a batch reads every header before its members' own code.

Each case writes a few small sources into a temporary project and asks the script for batches; a
pair that must stay apart is one where compiling both in one unit would change what a call or a
name finds without any compile error.
"""
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "unity_batches.py")
sys.path.insert(0, os.path.dirname(SCRIPT))
import unity_batches  # noqa: E402


class Batching(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text))
        return path

    def batches(self, *sources, size=8, by_folder=False):
        """{source name: batch file or the reason it stands alone}."""
        project = unity_batches.Project(self.root)
        out = os.path.join(self.root, "out")
        lines = unity_batches.batch(project, out, "batch", size, [os.path.join(self.root, s) for s in sources],
                                    by_folder)
        result = {}
        for line in lines:
            fields = line.split("\t")
            if fields[0] == "alone":
                _, path, reason = fields
                result[os.path.basename(path)] = "alone: " + reason
            else:
                batch, path = fields
                result[os.path.basename(path)] = os.path.basename(batch)
        return result

    def assertApart(self, result, a, b):
        self.assertTrue(result[a] != result[b] or result[a].startswith("alone"), result)

    def test_the_ways_one_source_changes_another_keep_them_apart(self):
        self.write("include/Lib.h", """
            #pragma once
            namespace Lib {
            inline int Scale(double x) { return 2; }
            struct Widget {};
            }
            namespace Other { inline int Helper(long) { return 0; } }
            """)
        cases = [
            ("a helper of the same name in two sources (overloads)",
             "namespace { int Make(int) { return 1; } }\n",
             "namespace { int Make(double) { return 2; } }\nint Use() { return Make(1.0); }\n"),
            ("a constant that another namespace's would hide",
             "namespace Orvex { namespace { constexpr int kInstrument = 5; } }\n",
             "namespace { constexpr int kInstrument = 7; }\nnamespace Orvex { int Use() { return kInstrument; } }\n"),
            ("a using-directive bringing a better overload",
             '#include "include/Lib.h"\nusing namespace Lib;\n',
             '#include "include/Lib.h"\nint Scale(int) { return 1; }\nint Use() { return Scale(1.5); }\n'),
            ("a using-directive of a namespace no header opens",
             "using namespace std::placeholders;\n",
             "int Use() { return 1; }\n"),
            ("a macro of a header only one includes",
             '#include "include/Macro.h"\n',
             "int LIMIT = 3;\n"),
            ("a helper that hides the header's one the other uses",
             '#include "include/Lib.h"\nnamespace { struct Widget { int size = 3; }; }\n',
             '#include "include/Lib.h"\nusing namespace Lib;\nnamespace { int Use() { Widget w; return 0; } }\n'),
            ("a constant that hides the header's one the other uses",
             '#include "include/Lib.h"\nnamespace { constexpr int kInstrument = 7; }\n',
             '#include "include/Lib.h"\nnamespace Lib { constexpr int kInstrument = 5; }\n'
             'using namespace Lib;\nnamespace { int Use() { return kInstrument; } }\n'),
            ("an overload in a header only one includes",
             '#include "include/Mouse.h"\n',
             '#include "include/Lib.h"\nusing namespace Lib;\nint Use() { return Scale(2.0); }\n'),
            ("a helper of the same name behind an attribute",
             "namespace { [[noreturn]] void Fail(int) { throw 1; } }\n",
             "namespace { [[noreturn]] void Fail(long) { throw 2; } }\nvoid Use() { Fail(1L); }\n"),
            ("the same helper, word for word, in two sources",
             "namespace { void AddParameters(int& x) { x = 1; } }\n",
             "namespace { void AddParameters(int& x) { x = 2; } }\n"),
            ("a using-declaration of a class that the other's code outside that class's namespace would find",
             '#include "include/Lib.h"\nnamespace Orvex { using Lib::Widget; }\n',
             '#include "include/Global.h"\nnamespace Orvex { int Use() { Widget w; return 0; } }\n'),
            ("a using-directive bringing a type that hides a global one the other uses",
             '#include "include/Lib.h"\nnamespace Orvex { using namespace Lib; }\n',
             '#include "include/Global.h"\nnamespace Orvex { int Use() { Widget w; return 0; } }\n'),
            ("a constant of a header only one includes, declared by the other in its unnamed namespace",
             '#include "include/Colours.h"\nint Use() { return 1; }\n',
             "namespace Lib { namespace { constexpr int kUnset = 0; } int Pick() { return kUnset; } }\n"),
            ("an operator for the same type",
             "struct P {};\nnamespace { bool operator==(const P&, const P&) { return true; } }\n",
             "struct Q {};\nnamespace { bool operator==(const Q&, const Q&) { return false; } }\n"),
        ]
        self.write("include/Macro.h", "#pragma once\n#define LIMIT 10\n")
        self.write("include/Colours.h", "#pragma once\nnamespace Lib { inline const long kUnset = 1; }\n")
        self.write("include/Global.h", "#pragma once\nstruct Widget { int size = 1; };\n")
        self.write("include/Mouse.h", "#pragma once\nnamespace Lib { inline int Scale(int) { return 1; } }\n")
        for number, (why, first, second) in enumerate(cases):
            a = self.write("case%d/a.cpp" % number, first)
            b = self.write("case%d/b.cpp" % number, second)
            with self.subTest(why):
                result = self.batches(os.path.relpath(a, self.root), os.path.relpath(b, self.root))
                self.assertApart(result, "a.cpp", "b.cpp")

    def test_sources_without_clashes_share_batches_of_the_given_size(self):
        self.write("include/Lib.h", "#pragma once\nnamespace Lib { struct Widget {}; inline int Count() { return 1; } }\n")
        names = []
        for k in range(5):
            names.append(os.path.relpath(self.write("t%d.cpp" % k, """
                #include "include/Lib.h"
                #include <vector>
                using namespace Lib;
                using Lib::Widget;
                namespace fs = std::filesystem;
                namespace {
                constexpr int kOnly%d = 1;
                int Helper%d() { return Count(); }
                }
                TEST(Suite, Case%d) { Widget w; }
                BENCHMARK(Case%d)->Unit(benchmark::kMicrosecond)->Arg(2);
                """ % (k, k, k, k)), self.root))
        result = self.batches(*names, size=2)
        self.assertEqual(sorted(result.values()), ["alone: no partner", "batch_1.cpp", "batch_1.cpp",
                                                   "batch_2.cpp", "batch_2.cpp"], result)

    def test_a_directive_of_the_standard_literals_shares_a_batch(self):
        # Only literal suffixes (50ms, "x"s) reach the other source: none it could name otherwise.
        self.write("a.cpp", "#include <chrono>\nusing namespace std::chrono_literals;\nauto kTick = 50ms;\n")
        self.write("b.cpp", "namespace { int Use() { return 1; } }\n")
        self.write("c.cpp", "using namespace std::literals::string_literals;\nauto kName = \"x\"s;\n")
        result = self.batches("a.cpp", "b.cpp", "c.cpp")
        self.assertEqual(result["a.cpp"], "batch_1.cpp", result)
        self.assertEqual(result["b.cpp"], "batch_1.cpp", result)
        self.assertEqual(result["c.cpp"], "batch_1.cpp", result)

    def test_constructors_initializing_members_of_the_same_name_share_a_batch(self):
        # Member initializers after a constructor's parameters name members, not namespace-scope names, and
        # A::~A names no A of its own;
        # a helper of the same name as a member still keeps two sources apart.
        self.write("include/Views.h", "#pragma once\nstruct A { A(int); ~A(); int mShared, mName; };\n"
                   "struct B { B(int) noexcept; int mShared, mName; };\n")
        self.write("a.cpp", '#include "include/Views.h"\nA::A(int x) : mShared(x), mName(x) {}\nA::~A() {}\n')
        self.write("b.cpp", '#include "include/Views.h"\nB::B(int x) noexcept : mShared(x), mName(2) {}\n')
        self.write("c.cpp", "namespace { int mName(int) { return 1; } }\n")
        self.write("d.cpp", '#include "include/Views.h"\nnamespace { A* Make() { return new A(1); } }\n')
        result = self.batches("a.cpp", "b.cpp", "c.cpp", "d.cpp")
        self.assertEqual(result["a.cpp"], "batch_1.cpp", result)
        self.assertEqual(result["b.cpp"], "batch_1.cpp", result)
        self.assertFalse(result["d.cpp"].startswith("alone"), result)
        self.assertApart(result, "a.cpp", "c.cpp")
        self.assertApart(result, "b.cpp", "c.cpp")

    def test_what_cannot_change_another_source_shares_a_batch(self):
        self.write("include/Ui.h", "#pragma once\nnamespace Orvex::Ui { struct Panel {}; }\n"
                   "template <class T> int Make();\nstruct Host { struct Guard; };\n")
        self.write("include/Global.h", "#pragma once\nstruct Widget { int size = 1; };\n")
        self.write("include/All.h", '#include "Ui.h"\n#if 1\n#include "Global.h"\n#endif\n')
        cases = [
            ("explicit instantiations of one template",
             '#include "include/Ui.h"\ntemplate int Make<int>();\n',
             '#include "include/Ui.h"\ntemplate int Make<long>();\nextern template int Make<char>();\n'),
            ("a using-declaration of a class the other uses only inside the class's namespace",
             '#include "include/Ui.h"\nnamespace Orvex { using Ui::Panel; int UseA() { Panel p; return 0; } }\n',
             '#include "include/Ui.h"\nnamespace Orvex::Ui { int UseB() { Panel p; return 1; } }\n'),
            ("a member class defined out of line",
             '#include "include/Ui.h"\nstruct Host::Guard { int n = 0; };\n',
             '#include "include/Ui.h"\nint Use() { Host h; return 0; }\n'),
            ("a header without guard that only includes guarded ones",
             '#include "include/All.h"\nint UseA() { return 1; }\n',
             '#include "include/All.h"\nint UseB() { return 2; }\n'),
        ]
        if os.path.isfile(unity_batches.SYSTEM_NAMESPACES["juce::gl"]):
            cases.append(("a using-directive of juce::gl (variables and enumerators, found twice an error)",
                          "namespace Orvex { using namespace juce::gl; }\n",
                          "namespace Orvex { int Use() { return 1; } }\n"))
        for number, (why, first, second) in enumerate(cases):
            a = self.write("share%d/a.cpp" % number, first)
            b = self.write("share%d/b.cpp" % number, second)
            with self.subTest(why):
                result = self.batches(os.path.relpath(a, self.root), os.path.relpath(b, self.root))
                self.assertEqual(result, {"a.cpp": "batch_1.cpp", "b.cpp": "batch_1.cpp"})

    def test_a_source_the_first_fit_leaves_alone_takes_a_member_it_fits_with(self):
        self.write("x.cpp", "namespace { constexpr int kLimit = 1; }\n")
        self.write("z.cpp", "int UseZ() { return 3; }\n")
        self.write("w.cpp", "int UseW() { return 4; }\n")
        self.write("y.cpp", "namespace { constexpr int kLimit = 2; }\n")
        result = self.batches("x.cpp", "z.cpp", "w.cpp", "y.cpp")
        self.assertFalse(any(v.startswith("alone") for v in result.values()), result)
        self.assertApart(result, "x.cpp", "y.cpp")

    def test_a_class_operator_defined_out_of_line_shares_a_batch(self):
        self.write("include/Box.h", "#pragma once\nstruct Box { Box& operator=(const Box&); bool operator==(const Box&) const; };\n")
        self.write("box.cpp", """
            #include "include/Box.h"
            Box& Box::operator=(const Box&) { return *this; }
            bool Box::operator==(const Box&) const { return true; }
            """)
        self.write("other.cpp", "namespace { int kOther = 1; }\n")
        self.write("free.cpp", "struct P {};\nbool operator<(const P&, const P&) { return true; }\n")
        result = self.batches("box.cpp", "other.cpp", "free.cpp")
        self.assertEqual(result["box.cpp"], "batch_1.cpp", result)
        self.assertEqual(result["other.cpp"], "batch_1.cpp", result)
        self.assertTrue(result["free.cpp"].startswith("alone"), result)

    def test_a_source_including_a_header_without_guard_compiles_alone(self):
        self.write("include/Guarded.h", "#pragma once\nstruct Guarded {};\n")
        self.write("include/Classic.h", "// notice\n#ifndef CLASSIC_H\n#define CLASSIC_H\nstruct Classic {};\n#endif\n")
        self.write("include/Bare.h", "// read once only\nstruct Bare {};\n")
        self.write("one.cpp", '#include "include/Guarded.h"\n#include "include/Classic.h"\n#include <assert.h>\n')
        self.write("two.cpp", '#include "include/Guarded.h"\nnamespace { int kTwo = 1; }\n')
        self.write("bare.cpp", '#include "include/Bare.h"\n')
        result = self.batches("one.cpp", "two.cpp", "bare.cpp")
        self.assertEqual(result["one.cpp"], "batch_1.cpp", result)
        self.assertEqual(result["two.cpp"], "batch_1.cpp", result)
        self.assertEqual(result["bare.cpp"], "alone: includes Bare.h, which has no include guard")

    def test_by_folder_batches_keep_each_folder_apart_and_its_own_names(self):
        for name in ("a/a1.cpp", "a/a2.cpp", "b/b1.cpp", "b/b2.cpp", "a/a3.cpp", "a/few/f1.cpp"):
            self.write(name, "namespace { int k%s = 1; }\n" % os.path.basename(name)[:2])
        result = self.batches("a/a1.cpp", "b/b1.cpp", "a/a2.cpp", "b/b2.cpp", size=2, by_folder=True)
        self.assertEqual(result, {"a1.cpp": "batch_a_1.cpp", "a2.cpp": "batch_a_1.cpp",
                                  "b1.cpp": "batch_b_1.cpp", "b2.cpp": "batch_b_1.cpp"})
        out = os.path.join(self.root, "out")
        with open(os.path.join(out, "batch_b_1.cpp"), encoding="utf-8") as f:
            folder_b = f.read()
        # By the path from the batch's folder, never a full one: a checkout in another folder writes the same
        # batch and hits the compiler cache (the build maps the way up away from __FILE__).
        self.assertIn('#include "../b/b1.cpp"', folder_b.splitlines())
        self.assertNotIn(self.root, folder_b)
        # A source added to one folder leaves the other folder's batch as it was.
        result = self.batches("a/a1.cpp", "a/a3.cpp", "b/b1.cpp", "a/a2.cpp", "b/b2.cpp", size=2, by_folder=True)
        self.assertEqual(result, {"a1.cpp": "batch_a_1.cpp", "a3.cpp": "batch_a_1.cpp", "a2.cpp": "alone: no partner",
                                  "b1.cpp": "batch_b_1.cpp", "b2.cpp": "batch_b_1.cpp"})
        self.assertEqual(sorted(n for n in os.listdir(out) if n.endswith(".cpp")), ["batch_a_1.cpp", "batch_b_1.cpp"])
        with open(os.path.join(out, "batch_b_1.cpp"), encoding="utf-8") as f:
            self.assertEqual(f.read(), folder_b)
        # A folder with fewer sources than a batch holds fills its parent folder's batches, up to the folder
        # that holds them all: a/few's one source joins a's two; b's two join the top folder's.
        result = self.batches("a/a1.cpp", "a/a2.cpp", "a/few/f1.cpp", "b/b1.cpp", "b/b2.cpp", size=3, by_folder=True)
        self.assertEqual(result, {"a1.cpp": "batch_a_1.cpp", "a2.cpp": "batch_a_1.cpp", "f1.cpp": "batch_a_1.cpp",
                                  "b1.cpp": "batch_root_1.cpp", "b2.cpp": "batch_root_1.cpp"})

    def test_a_batch_reads_every_header_first_and_the_members_after(self):
        self.write("include/Lib.h", "#pragma once\nnamespace Lib { struct Widget {}; }\n")
        self.write("sub/Local.h", "#pragma once\nstruct Local {};\n")
        self.write("sub/a.cpp", '#include "Local.h"\n#include <string>\nnamespace { int kA = 1; }\n')
        # Found through the include path, not beside the source: the line stays as it is.
        self.write("other/b.cpp", '#include "include/Lib.h"\n#include <string>\nnamespace { int kB = 2; }\n')
        self.batches("sub/a.cpp", "other/b.cpp")
        with open(os.path.join(self.root, "out", "batch_1.cpp"), encoding="utf-8") as f:
            lines = [line for line in f.read().splitlines() if line.startswith("#include")]
        # Paths from the batch file's folder (out/), so that another checkout compiles the same text.
        self.assertEqual(lines, ['#include "../sub/Local.h"', "#include <string>", '#include "include/Lib.h"',
                                 '#include "../sub/a.cpp"', '#include "../other/b.cpp"'])

    def test_x11_comes_after_every_other_header_of_a_batch(self):
        self.write("include/Grab.h", "#pragma once\n#include <X11/Xlib.h>\nint Grab();\n")
        self.write("a.cpp", '#include <X11/Xutil.h>\n#include <memory>\nnamespace { int kA = 1; }\n')
        self.write("b.cpp", '#include "include/Grab.h"\n#include <string>\nnamespace { int kB = 2; }\n')
        self.write("c.cpp", "#include <juce_gui_extra/juce_gui_extra.h>\nnamespace { int kC = 3; }\n")
        self.batches("a.cpp", "b.cpp", "c.cpp")
        with open(os.path.join(self.root, "out", "batch_1.cpp"), encoding="utf-8") as f:
            lines = [line for line in f.read().splitlines() if line.startswith("#include") and ".cpp" not in line]
        self.assertEqual(lines, ["#include <memory>", "#include <string>", "#include <juce_gui_extra/juce_gui_extra.h>",
                                 "#include <X11/Xutil.h>", '#include "../include/Grab.h"'])

    def test_sources_the_scan_cannot_vouch_for_compile_alone(self):
        cases = {
            "define.cpp": "#define LOCAL 1\nint Use() { return LOCAL; }\n",
            "conditional.cpp": "#if 1\n#include <vector>\n#endif\n",
            "late.cpp": "int First();\n#include <vector>\n",
            "x11.cpp": "#include <X11/Xlib.h>\nint Use();\n",
        }
        for name, text in cases.items():
            self.write(name, text)
        # A partner that uses X11's macro names as its own words.
        self.write("partner.cpp", "namespace { int None = 0; int Bool = 1; int Status = 2; }\n")
        result = self.batches(*cases, "partner.cpp")
        for name in ("define.cpp", "conditional.cpp", "late.cpp"):
            self.assertTrue(result[name].startswith("alone"), result)
        if unity_batches.Project(self.root).x11_macros():
            self.assertApart(result, "x11.cpp", "partner.cpp")

    def test_hostile_text_is_scanned_without_failing(self):
        texts = [
            "namespace {",                                  # unbalanced
            "}}}}",                                         # closing more than it opened
            'const char* k = R"x(namespace { } " ) )x";\n',  # raw string holding braces and quotes
            "template <typename T, int N = (3 > 2)> struct S {};\n",
            "int a = 1, b{2}, c(3);\nenum { kOne, kTwo };\n",
            "\x00\xff binary",
        ]
        names = []
        for k, text in enumerate(texts):
            names.append("h%d.cpp" % k)
            self.write(names[-1], text)
        result = self.batches(*names)
        self.assertEqual(len(result), len(texts))

    def test_the_command_writes_batches_and_their_report(self):
        self.write("a.cpp", "namespace { int kA = 1; }\n")
        self.write("b.cpp", "namespace { int kB = 1; }\n")
        out = os.path.join(self.root, "cmd")
        run = subprocess.run([sys.executable, SCRIPT, out, "batch", "8",
                              os.path.join(self.root, "a.cpp"), os.path.join(self.root, "b.cpp")],
                             capture_output=True, text=True, check=True)
        self.assertEqual(len(run.stdout.splitlines()), 2)
        self.assertTrue(os.path.exists(os.path.join(out, "batch_1.cpp")))
        with open(os.path.join(out, "batches.txt"), encoding="utf-8") as f:
            self.assertEqual(f.read().splitlines(), run.stdout.splitlines())


    def test_batches_reach_their_members_from_folders_of_any_name(self):
        # The tree and the build folder in folders whose names a shell, a pattern or a list would read
        # (spaces, + ( ) [ ] $ and letters beyond ASCII), the build folder also reached through a link,
        # from whose target .. climbs elsewhere than from the link.
        tree = os.path.join(self.root, "my projects", "c++ (dev) [x] $y é")
        os.makedirs(os.path.join(self.root, "elsewhere", "build (1) [b] +ü"))
        os.symlink(os.path.join(self.root, "elsewhere", "build (1) [b] +ü"), os.path.join(self.root, "link"))
        for name in ("a.cpp", "b.cpp"):
            self.write(os.path.join(tree, name), '#include "Shared.h"\nnamespace { int k%s = 1; }\n' % name[0])
        self.write(os.path.join(tree, "Shared.h"), "#pragma once\n")
        members = [os.path.join(tree, name) for name in ("a.cpp", "b.cpp")]
        project = unity_batches.Project(self.root)
        for out in (os.path.join(self.root, "elsewhere", "build (1) [b] +ü", "unity"),
                    os.path.join(self.root, "link", "unity")):
            lines = unity_batches.batch(project, out, "batch", 8, members)
            self.assertEqual(sorted(line.split("\t")[1] for line in lines), members, lines)
            batch_file = lines[0].split("\t")[0]
            with open(batch_file, encoding="utf-8") as f:
                included = re.findall(r'^#include "(.*)"$', f.read(), re.M)
            # The compiler opens an include as the batch file's folder, "/" and the name: it must be the member.
            self.assertEqual(sorted(os.path.realpath(os.path.join(out, name)) for name in included),
                             sorted(os.path.realpath(p) for p in [os.path.join(tree, "Shared.h")] + members))
            # By their paths from the batch where those lead there (the compiler cache shares them).
            if not out.startswith(os.path.join(self.root, "link")):
                self.assertFalse(any(os.path.isabs(name) for name in included), included)

    def test_a_list_of_jobs_writes_what_each_run_alone_writes(self):
        self.write("a.cpp", "namespace { int kA = 1; }\n")
        self.write("b.cpp", "namespace { int kB = 1; }\n")
        self.write("c.cpp", "namespace { int kA = 2; }\n")
        self.write("lib/x.cpp", "namespace { int kX = 1; }\n")
        self.write("lib/y.cpp", "namespace { int kY = 1; }\n")
        sources = [os.path.join(self.root, s) for s in ("a.cpp", "b.cpp", "c.cpp")]
        folder = [os.path.join(self.root, "lib", s) for s in ("x.cpp", "y.cpp")] + sources[:1]
        jobs = os.path.join(self.root, "jobs.txt")
        with open(jobs, "w", encoding="utf-8") as f:
            f.write("\t".join(["all", os.path.join(self.root, "j1"), "batch", "8"] + sources) + "\n")
            f.write("\t".join(["folder", os.path.join(self.root, "j2"), "batch", "8"] + folder) + "\n")
        subprocess.run([sys.executable, SCRIPT, "--jobs", jobs], capture_output=True, text=True, check=True)
        for out, flags, members in (("j1", [], sources), ("j2", ["--by-folder"], folder)):
            alone = os.path.join(self.root, out + "-alone")
            subprocess.run([sys.executable, SCRIPT] + flags + [alone, "batch", "8"] + members,
                           capture_output=True, text=True, check=True)
            for name in sorted(os.listdir(alone)):
                with open(os.path.join(alone, name), encoding="utf-8") as f:
                    expected = f.read().replace(alone, os.path.join(self.root, out))
                with open(os.path.join(self.root, out, name), encoding="utf-8") as f:
                    self.assertEqual(f.read(), expected, name)
            self.assertEqual(sorted(os.listdir(alone)), sorted(os.listdir(os.path.join(self.root, out))))
        # The clashing kA keeps c.cpp out of a's batch; each folder's sources batch apart.
        with open(os.path.join(self.root, "j1", "batches.txt"), encoding="utf-8") as f:
            self.assertIn("alone\t" + sources[2] + "\t", f.read())
        with open(jobs, "a", encoding="utf-8") as f:
            f.write("sideways\tnowhere\tbatch\t8\ta.cpp\n")
        bad = subprocess.run([sys.executable, SCRIPT, "--jobs", jobs], capture_output=True, text=True)
        self.assertEqual(bad.returncode, 2)
        self.assertIn("bad job line", bad.stderr)


if __name__ == "__main__":
    unittest.main()
