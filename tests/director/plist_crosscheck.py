#!/usr/bin/env python3
"""Property lists across an independent reader: Python's plistlib writes one that the engine's
file utilities read (through a script), and reads the ones they write."""
import argparse
import math
import os
import plistlib
import shutil
import subprocess
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--runner', required=True)
    ap.add_argument('--prelude', required=True)
    ap.add_argument('--script', required=True)
    ap.add_argument('--work', required=True)
    a = ap.parse_args()
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    source = {'name': '\u00e9lan & <friends>', 'count': 7, 'big': 2 ** 40, 'ratio': 0.1, 'flag': True,
              'list': [1, 'x', {'k': False}], 'nested': {'a': {'b': 'c'}}}
    with open(os.path.join(a.work, 'from_python.plist'), 'wb') as f:
        plistlib.dump(source, f)
    run = subprocess.run([a.runner, '--prelude', a.prelude, '--define', 'WORK=' + a.work, a.script],
                         capture_output=True, text=True, timeout=120)
    sys.stdout.write(run.stdout)
    if run.returncode != 0:
        sys.stderr.write(run.stderr[-4000:])
        print('the script failed')
        return 1
    failures = []

    def check(what, actual, expected):
        if actual != expected:
            failures.append('%s: expected %r, got %r' % (what, expected, actual))

    def load(name):
        with open(os.path.join(a.work, name), 'rb') as f:
            return plistlib.load(f)

    m = load('script_map.plist')
    check('text', m.get('text'), 'a < b && c > d')
    check('unicode', m.get('unicode'), '\u65e5\u672c')
    check('pi to the last digit', m.get('pi'), math.pi)
    check('a third to the last digit', m.get('third'), 1 / 3)
    check('negative', m.get('negative'), -12)
    check('booleans', (m.get('yes'), m.get('no')), (True, False))
    check('array', m.get('items'), [1, 2.5, 'three', [4], {'five': 5}])
    check('empty text', m.get('empty'), '')
    check('keys', sorted(m), sorted(['text', 'unicode', 'pi', 'third', 'negative', 'yes', 'no', 'items', 'empty']))
    check('vector', load('script_vec.plist'), [{'id': 1}, {'id': 2, 'name': 'second'}, 'tail'])
    for f in failures:
        print('FAIL ' + f)
    passed = 10 - len(failures)
    print('%d passed, %d failed' % (passed, len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
