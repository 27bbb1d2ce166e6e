#!/usr/bin/env python3
"""The generator over the shipped panel: the families and the file format the widget editor reads,
and its refusals of an unknown style or sample parameter."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

GENERATOR, TEMPLATES, STYLES, PARAMETERS = sys.argv[1:5]


def run(templates=TEMPLATES, styles=STYLES, parameters=PARAMETERS):
    output = tempfile.mkdtemp()
    result = subprocess.run([sys.executable, GENERATOR, templates, styles, parameters, output],
                            capture_output=True, text=True)
    return result, output


class ShippedPanel(unittest.TestCase):
    def test_one_folder_per_family_and_one_file_per_template(self):
        result, output = run()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(os.listdir(output)), ["jacks", "knobs", "lamps", "selectors", "switches"])
        self.assertIn("KnobS.xml", os.listdir(os.path.join(output, "knobs")))
        self.assertIn("JackOutEnvelopes.xml", os.listdir(os.path.join(output, "jacks")))

    def test_a_file_is_the_control_then_its_style_chain(self):
        _, output = run()
        with open(os.path.join(output, "jacks", "JackOut.xml"), encoding="utf-8") as handle:
            text = handle.read()
        pieces = re.split(r">,", text)
        self.assertTrue(pieces[0].startswith("<cableoutput title=\"JackOut\" "), pieces[0])
        self.assertIn('x="0" y="0" w="JACK_SIZE"', pieces[0])
        self.assertTrue(pieces[1].startswith('<predefined-style title="jack-out:jack-in"'), pieces[1])
        self.assertTrue(pieces[2].startswith('<predefined-style title="jack-in"'), pieces[2])
        with open(os.path.join(output, "knobs", "KnobBipolarL.xml"), encoding="utf-8") as handle:
            knob = handle.read()
        self.assertIn('predefined-style="knob-bipolar"', knob)
        self.assertIn('w="KNOB_L"', knob)
        self.assertIn('param="FINE_TUNE_FILTER"', knob)
        self.assertNotIn("${", knob)

    def test_refusals_name_the_fault(self):
        with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as styles:
            styles.write("<rootnode><predefined-styles/></rootnode>")
        result, _ = run(styles=styles.name)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("unknown style", result.stderr)
        with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False) as parameters:
            parameters.write("row\tname\nparam\tOTHER\n")
        result, _ = run(parameters=parameters.name)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("not in the parameter table", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
