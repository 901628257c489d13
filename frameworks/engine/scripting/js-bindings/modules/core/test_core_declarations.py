#!/usr/bin/env python3
"""Checks the core module's declarations as a whole: the class count, the registration order, the
constructor kinds, ctor and extend counts, the classes that are not reference counted and the
renamed ones. Run by ctest; JSBGEN names the generator (default: ../../generator/jsbgen.py)."""
import glob
import importlib.util
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
JSBGEN = os.environ.get('JSBGEN') or os.path.join(HERE, '..', '..', 'generator', 'jsbgen.py')

loader = importlib.util.spec_from_file_location('jsbgen', JSBGEN)
jsbgen = importlib.util.module_from_spec(loader)
loader.loader.exec_module(jsbgen)


def load():
    module = jsbgen.parse_files(sorted(glob.glob(os.path.join(HERE, '*.jsb'))))
    jsbgen.check(module)
    return module


class CoreDeclarations(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.m = load()
        cls.classes = [cls.m.classes[k] for k in cls.m.order]

    def keys(self, test):
        return sorted(c.key for c in self.classes if test(c))

    def test_module(self):
        m = self.m
        self.assertEqual((m.name, m.namespace, m.prefix, m.source, m.register_all),
                         ('core', 'cc', 'js_engine_', 'jsb_engine_auto', 'jsb_engine_auto_register_module'))
        self.assertIn('engine.h', m.includes)
        self.assertEqual(m.usings, ['engine'])
        self.assertGreater(m.units, 1)

    def test_counts(self):
        self.assertEqual(len(self.m.order), 269)
        self.assertEqual(len(self.m.classes), 269)
        self.assertEqual(len(self.keys(lambda c: c.constructor in ('new', 'args', 'overloaded'))), 231)
        self.assertEqual(len(self.keys(lambda c: c.has_ctor)), 158)
        self.assertEqual(len(self.keys(lambda c: c.extend)), 160)
        self.assertEqual(len(self.keys(lambda c: c.constructor == 'silent')), 25)
        self.assertEqual(len(self.keys(lambda c: c.constructor == 'unavailable')), 13)
        self.assertEqual(self.keys(lambda c: c.constructor == 'none'), [])

    def test_silent_and_unavailable(self):
        self.assertEqual(self.keys(lambda c: c.constructor == 'silent'), sorted(
            'Action ActionEase ActionInstant ActionInterval Application AsyncTaskPool BaseLight ComponentContainer '
            'ComponentJS Configuration Director EaseBounce EaseElastic EaseRateAction EventListener FileUtils '
            'FiniteTimeAction GLView Grid3DAction GridAction SAXParser SimpleAudioEngine SpriteFrameCache '
            'TiledGrid3DAction TransitionEaseScene'.split()))
        self.assertEqual(self.keys(lambda c: c.constructor == 'unavailable'), sorted(
            'ActionTween CatmullRomBy CatmullRomTo Device EventListenerController GLProgramState GridBase Material '
            'PageTurn3D Pass Properties RenderState Technique'.split()))

    def test_constructors_with_arguments(self):
        self.assertEqual(self.keys(lambda c: c.constructor == 'args'),
                         ['Event', 'EventAcceleration', 'EventCustom', 'EventFocus', 'EventMouse'])
        self.assertEqual(self.keys(lambda c: c.constructor == 'overloaded'), ['EventController'])
        for c in self.classes:
            if c.constructor in ('args', 'overloaded'):
                self.assertEqual(len(c.constructor_sigs), 1, c.key)
                self.assertEqual(c.constructor_sigs[0].member, c.key)
                self.assertFalse(c.has_ctor or c.extend, c.key)
        counts = {c.key: len(c.constructor_sigs[0].params) for c in self.classes if c.constructor_sigs}
        self.assertEqual(counts, {'Event': 1, 'EventAcceleration': 1, 'EventCustom': 1, 'EventFocus': 2,
                                  'EventMouse': 1, 'EventController': 3})

    def test_not_reference_counted(self):
        self.assertEqual(self.keys(lambda c: not c.is_ref), sorted(
            'Application AsyncTaskPool ComponentContainer Device FileUtils ParticleData Properties SAXParser '
            'SimpleAudioEngine TransitionEaseScene'.split()))
        # Only ParticleData is made by a script constructor, and only it has a finalizer.
        self.assertEqual(self.keys(lambda c: not c.is_ref and c.constructor == 'new'), ['ParticleData'])
        self.assertEqual(self.keys(lambda c: c.finalizer), ['ParticleData'])

    def test_names(self):
        renamed = {c.key: c.script for c in self.classes if c.script != c.key}
        self.assertEqual(renamed, {'GLProgramCache': 'ShaderCache', 'ParticleSystemQuad': 'ParticleSystem',
                                   'CallFunc': '_CallFunc', 'CallFuncN': 'CallFunc', 'SAXParser': 'PlistParser',
                                   'SimpleAudioEngine': 'AudioEngine'})
        self.assertEqual([c.key for c in self.classes if c.classname != c.key], [])
        self.assertEqual({c.key: c.cpp for c in self.classes if c.cpp != 'engine::' + c.key},
                         {'SimpleAudioEngine': 'simpleaudio::SimpleAudioEngine'})
        # A reused script name: the later class is the earlier one's subclass, so both stay reachable.
        by_script = {}
        for c in self.classes:
            if c.script in by_script:
                self.assertEqual(c.parent, by_script[c.script].key, c.key)
            by_script[c.script] = c

    def test_order(self):
        m = self.m
        self.assertEqual(m.order[:5], ['RenderState', 'Material', 'Action', 'FiniteTimeAction', 'ActionInstant'])
        self.assertEqual(m.order[-3:], ['Speed', 'EventCustom', 'ShatteredTiles3D'])
        pos = {k: i for i, k in enumerate(m.order)}
        self.assertEqual(pos['ParticleSystemQuad'], pos['ParticleSystem'] + 1)
        self.assertEqual(pos['ParticleSpiral'], pos['ParticleSystemQuad'] + 1)
        for c in self.classes:
            if c.parent:
                self.assertIn(c.parent, m.classes, c.key)
                self.assertLess(pos[c.parent], pos[c.key], c.key)

    def test_generator_emits(self):
        em = jsbgen.Emitter(self.m)
        units = em.units()
        self.assertEqual(len(units), self.m.units)
        text = '\n'.join(units)
        self.assertEqual(text.count('void %s(JSContext* cx, JS::HandleObject global)' % self.m.register_all), 1)
        self.assertIn('{"ParticleData", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &kJSBFinalizingOps<engine::ParticleData>}', text)
        self.assertEqual(text.count('JSCLASS_FOREGROUND_FINALIZE'), 1)
        # The class records end with: isRef, extend, prototype.
        self.assertEqual(len(re.findall(r', (?:true|false), true, nullptr\};', text)), 160)


if __name__ == '__main__':
    unittest.main()
