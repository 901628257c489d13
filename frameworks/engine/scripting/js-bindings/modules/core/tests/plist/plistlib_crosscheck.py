#!/usr/bin/env python3
"""Property lists written by Python's plistlib, read by cc.PlistParser in the test runner, compared
with what plistlib reads back from the same files. data and date come back as their text: the text
must decode to plistlib's bytes and date."""
import argparse
import base64
import datetime
import json
import math
import os
import plistlib
import subprocess
import sys

VALUES = {
    'dict': {'name': 'hero', 'level': 7, 'alive': True, 'ratio': 0.125, 'tags': ['a', 'b']},
    'nested': {'a': {'b': {'c': [1, [2, [3, {'d': []}]]]}}, 'empty': {}, 'none': []},
    'quotes': {'say "hi"': 'she said "no"', "it's": "it's", 'back\\slash': 'C:\\path\\n\\u0041'},
    'controls': {'tab\tkey': 'tab\tvalue', 'lines': 'one\ntwo\n', 'crlf': 'a\r\nb\rc'},
    'markup': {'<&>': '</string><string>', ']]>': '&amp;'},
    'unicode': {'ünïcödé': 'ümlaut ✓ 𝄞 日本語', 'emoji 🎮': '🎮'},
    'numbers': [0, -1, 7, 2 ** 31, -2 ** 31 - 1, 2 ** 53, 1.5, -0.0, 1e-300, 6.02e23, 1e21],
    'booleans': [True, False, {'t': True, 'f': False}],
    'data': {'bytes': bytes(range(256)), 'empty': b'', 'short': b'\x00'},
    'dates': [datetime.datetime(2001, 1, 1), datetime.datetime(2024, 2, 29, 23, 59, 59)],
    'top_string': 'just a string',
    'top_int': 12345,
    'top_list': ['x', 1, 2.5, False],
    'long_text': 'lorem ipsum ' * 2000,
}

SCRIPT = r'''
(function () {
var names = %s, folder = %s, results = {};
var parser = cc.PlistParser.getInstance();
names.forEach(function (n) {
    var text = cc.FileUtils.getInstance().getStringFromFile(folder + "/" + n + ".plist");
    try {
        results[n] = {value: parser.parse(text)};
    } catch (e) {
        results[n] = {error: String(e.message || e)};
    }
});
// JSON has no negative zero: it travels as a marker.
__test.writeFile(folder + "/results.json", JSON.stringify(results, function (k, v) {
    return typeof v === "number" && Object.is(v, -0) ? {negativeZero: true} : v;
}));
})();
'''


def same(ours, theirs, where):
    if isinstance(theirs, bytes):
        if not isinstance(ours, str):
            raise AssertionError('%s: data should be text, got %r' % (where, ours))
        if base64.b64decode(''.join(ours.split())) != theirs:
            raise AssertionError('%s: data text %r does not decode to %r' % (where, ours, theirs))
        return
    if isinstance(theirs, datetime.datetime):
        if datetime.datetime.strptime(ours, '%Y-%m-%dT%H:%M:%SZ') != theirs:
            raise AssertionError('%s: date text %r is not %r' % (where, ours, theirs))
        return
    if isinstance(theirs, bool):
        if ours is not theirs:
            raise AssertionError('%s: %r != %r' % (where, ours, theirs))
        return
    if isinstance(theirs, (int, float)):
        if ours == {'negativeZero': True}:
            ours = -0.0
        if isinstance(ours, bool) or not isinstance(ours, (int, float)) or float(ours) != float(theirs):
            raise AssertionError('%s: %r != %r' % (where, ours, theirs))
        if isinstance(theirs, float) and math.copysign(1, theirs) != math.copysign(1, ours):
            raise AssertionError('%s: the sign of %r' % (where, theirs))
        return
    if isinstance(theirs, dict):
        if not isinstance(ours, dict) or list(ours.keys()) != list(theirs.keys()):
            raise AssertionError('%s: keys %r != %r' % (where, list(ours), list(theirs)))
        for k in theirs:
            same(ours[k], theirs[k], where + '.' + k)
        return
    if isinstance(theirs, list):
        if not isinstance(ours, list) or len(ours) != len(theirs):
            raise AssertionError('%s: %r != %r' % (where, ours, theirs))
        for i, (a, b) in enumerate(zip(ours, theirs)):
            same(a, b, '%s[%d]' % (where, i))
        return
    if ours != theirs:
        raise AssertionError('%s: %r != %r' % (where, ours, theirs))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--runner', required=True)
    ap.add_argument('--prelude', required=True)
    ap.add_argument('--tmp', required=True)
    a = ap.parse_args()
    os.makedirs(a.tmp, exist_ok=True)
    for name, value in VALUES.items():
        with open(os.path.join(a.tmp, name + '.plist'), 'wb') as f:
            f.write(plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=False))
    results = os.path.join(a.tmp, 'results.json')
    if os.path.exists(results):
        os.remove(results)
    script = os.path.join(a.tmp, 'crosscheck.js')
    with open(script, 'w', encoding='utf-8') as f:
        f.write(SCRIPT % (json.dumps(list(VALUES)), json.dumps(a.tmp)))
    run = subprocess.run([a.runner, '--prelude', a.prelude, script], capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
        return 1
    with open(results, encoding='utf-8') as f:
        ours = json.load(f)
    failures = 0
    for name in VALUES:
        with open(os.path.join(a.tmp, name + '.plist'), 'rb') as f:
            theirs = plistlib.load(f)
        try:
            if 'error' in ours[name]:
                raise AssertionError('%s: %s' % (name, ours[name]['error']))
            same(ours[name]['value'], theirs, name)
        except AssertionError as e:
            print('FAIL', e)
            failures += 1
    print('%d files, %d failed' % (len(VALUES), failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
