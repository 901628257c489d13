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

    def table(self, key, static=False):
        """[(script name, declared length)] of a class's instance (or static) table, in order."""
        c = self.m.classes[key]
        rows = [(f.script_name, f.length) for f in c.functions if f.static == static]
        if not static and c.has_ctor:
            rows.append(('ctor', 0))
        return rows

    def test_scene_scheduler_protected_node_tables(self):
        # Names, order and declared lengths of the tables their register functions install.
        self.assertEqual(self.table('Scene'), [
            ('setCameraOrderDirty', 0), ('render', 2), ('stepPhysicsAndNavigation', 1), ('onProjectionChanged', 1),
            ('initWithSize', 1), ('getDefaultCamera', 0), ('ctor', 0)])
        self.assertEqual(self.table('Scene', True), [('createWithSize', 1), ('create', 0)])
        self.assertEqual(self.table('Scheduler'), [
            ('setTimeScale', 1), ('unscheduleAllWithMinPriority', 1), ('update', 1), ('unscheduleScriptEntry', 1),
            ('performFunctionInEngineThread', 1), ('removeAllFunctionsToBePerformedInEngineThread', 0),
            ('unscheduleAll', 0), ('getTimeScale', 0)])
        self.assertEqual(self.table('Scheduler', True), [])
        self.assertEqual(self.table('ProtectedNode'), [
            ('addProtectedChild', 1), ('disableCascadeColor', 0), ('removeProtectedChildByTag', 1),
            ('reorderProtectedChild', 2), ('removeAllProtectedChildrenWithCleanup', 1), ('disableCascadeOpacity', 0),
            ('sortAllProtectedChildren', 0), ('getProtectedChildByTag', 1), ('removeProtectedChild', 1),
            ('removeAllProtectedChildren', 0)])
        self.assertEqual(self.table('ProtectedNode', True), [('create', 0)])

    def test_action_tables(self):
        expected = {
            'Hide': ([('ctor', 0)], [('create', 0)]),
            'JumpBy': ([('initWithDuration', 4), ('ctor', 0)], [('create', 4)]),
            'JumpTo': ([('initWithDuration', 4), ('ctor', 0)], [('create', 4)]),
            'MoveBy': ([('initWithDuration', 2), ('ctor', 0)], [('create', 2)]),
            'MoveTo': ([('initWithDuration', 2), ('ctor', 0)], [('create', 2)]),
            'Sequence': ([('init', 1), ('initWithTwoActions', 2), ('ctor', 0)], []),
            'Spawn': ([('init', 1), ('initWithTwoActions', 2), ('ctor', 0)], []),
            'Repeat': ([('setInnerAction', 1), ('initWithAction', 2), ('getInnerAction', 0), ('ctor', 0)],
                       [('create', 2)]),
            'RepeatForever': ([('setInnerAction', 1), ('initWithAction', 1), ('getInnerAction', 0), ('ctor', 0)],
                              [('create', 1)]),
            'Speed': ([('setInnerAction', 1), ('_getSpeed', 0), ('_setSpeed', 1), ('initWithAction', 2),
                       ('getInnerAction', 0)], [('create', 2)]),
            'ReverseTime': ([('initWithAction', 1), ('ctor', 0)], [('create', 1)]),
            'TargetedAction': ([('getForcedTarget', 0), ('initWithTarget', 2), ('setForcedTarget', 1), ('ctor', 0)],
                               [('create', 2)]),
            'RotateBy': ([('initWithDuration', 2), ('ctor', 0)], [('create', 2)]),
            'RotateTo': ([('initWithDuration', 2), ('ctor', 0)], [('create', 2)]),
            'ScaleBy': ([('ctor', 0)], [('create', 2)]),
            'ScaleTo': ([('initWithDuration', 2), ('ctor', 0)], [('create', 2)]),
            'SkewBy': ([('initWithDuration', 3), ('ctor', 0)], [('create', 3)]),
            'SkewTo': ([('initWithDuration', 3), ('ctor', 0)], [('create', 3)]),
            'TintBy': ([('initWithDuration', 4), ('ctor', 0)], [('create', 4)]),
            'TintTo': ([('initWithDuration', 4), ('ctor', 0)], [('create', 2)]),
            'Place': ([('initWithPosition', 1), ('ctor', 0)], [('create', 1)]),
            'RemoveSelf': ([('init', 1)], [('create', 0)]),
            'Show': ([('ctor', 0)], [('create', 0)]),
            'ToggleVisibility': ([], [('create', 0)]),
            'ReuseGrid': ([('initWithTimes', 1)], [('create', 1)]),
            'StopGrid': ([], [('create', 0)]),
        }
        for key, (inst, stat) in expected.items():
            self.assertEqual((self.table(key), self.table(key, True)), (inst, stat), key)

    def test_node_table(self):
        node = self.m.classes['Node']
        inst = [f for f in node.functions if not f.static]
        external = [f.script_name for f in inst if 'external' in f.opts]
        # The life-cycle handlers are the hand-written natives the event forwarding compares with.
        self.assertEqual(external, ['onEnter', 'onExit', 'onEnterTransitionDidFinish', 'onExitTransitionDidStart',
                                    'cleanup'])
        self.assertEqual(len(inst) - len(external) + 1, 140, 'the generated table, ctor included')
        self.assertEqual(self.table('Node', True), [('create', 0), ('getAttachedNodeCount', 0)])
        lengths = dict(self.table('Node'))
        self.assertEqual({k for k, v in lengths.items() if v == 2}, {'reorderChild', 'enumerateChildren'})
        self.assertEqual(
            {k for k, v in lengths.items() if v == 0 and k.startswith(('set', 'add', 'remove', 'run', 'stop', 'convert'))},
            {'removeAllChildren', 'removeFromParent', 'removeAllComponents', 'stopAllActions'})
        renamed = {f.script_name: f.native_name for f in inst if f.native_name != 'js_engine_Node_' + f.script_name}
        self.assertEqual(renamed, {
            'getShaderProgram': 'js_engine_Node_getGLProgram', 'setShaderProgram': 'js_engine_Node_setGLProgram',
            'getVertexZ': 'js_engine_Node_getPositionZ', 'setVertexZ': 'js_engine_Node_setPositionZ',
            'getRotationX': 'js_engine_Node_getRotationSkewX', 'setRotationX': 'js_engine_Node_setRotationSkewX',
            'getRotationY': 'js_engine_Node_getRotationSkewY', 'setRotationY': 'js_engine_Node_setRotationSkewY',
            'getNodeToParentTransform': 'js_engine_Node_getNodeToParentAffineTransform',
            'getNodeToWorldTransform': 'js_engine_Node_getNodeToWorldAffineTransform',
            'getParentToNodeTransform': 'js_engine_Node_getParentToNodeAffineTransform',
            'getWorldToNodeTransform': 'js_engine_Node_getWorldToNodeAffineTransform',
            'getNodeToParentTransform3D': 'js_engine_Node_getNodeToParentTransform',
            'getNodeToWorldTransform3D': 'js_engine_Node_getNodeToWorldTransform',
            'getParentToNodeTransform3D': 'js_engine_Node_getParentToNodeTransform',
            'getWorldToNodeTransform3D': 'js_engine_Node_getWorldToNodeTransform',
            'removeAllChildren': 'js_engine_Node_removeAllChildrenWithCleanup',
            'removeFromParent': 'js_engine_Node_removeFromParentAndCleanup'})

    def test_particle_tile_grid_light_material_tables(self):
        # Tables whose order and declared lengths their register functions fix.
        expected = {
            'GridBase': ([('setGridSize', 1), ('setGridRect', 1), ('afterBlit', 0), ('getGridRect', 0), ('afterDraw', 1),
                          ('beforeDraw', 0), ('calculateVertexPoints', 0), ('isTextureFlipped', 0), ('getGridSize', 0),
                          ('getStep', 0), ('set2DProjection', 0), ('setStep', 1), ('setTextureFlipped', 1), ('blit', 0),
                          ('setActive', 1), ('getReuseGrid', 0), ('initWithSize', 1), ('beforeBlit', 0),
                          ('setReuseGrid', 1), ('isActive', 0), ('reuse', 0)], [('create', 1)]),
            'Grid3D': ([('getNeedDepthTestForBlit', 0), ('setNeedDepthTestForBlit', 1), ('ctor', 0)], [('create', 1)]),
            'GridAction': ([('getGrid', 0), ('initWithDuration', 2)], []),
            'Grid3DAction': ([('getGridRect', 0)], []),
            'JumpTiles3D': ([('setAmplitudeRate', 1), ('initWithDuration', 4), ('getAmplitude', 0), ('getAmplitudeRate', 0),
                             ('setAmplitude', 1), ('ctor', 0)], [('create', 4)]),
            'Lens3D': ([('setConcave', 1), ('initWithDuration', 4), ('setLensEffect', 1), ('getLensEffect', 0),
                        ('setPosition', 1), ('getPosition', 0)], [('create', 4)]),
            'Liquid': ([('setAmplitudeRate', 1), ('initWithDuration', 4), ('getAmplitude', 0), ('getAmplitudeRate', 0),
                        ('setAmplitude', 1)], [('create', 4)]),
            'OrbitCamera': ([('sphericalRadius', 3), ('initWithDuration', 7), ('ctor', 0)], [('create', 7)]),
            'PageTurn3D': ([], [('create', 2)]),
            'Ripple3D': ([('setAmplitudeRate', 1), ('initWithDuration', 6), ('getAmplitudeRate', 0), ('setAmplitude', 1),
                          ('getAmplitude', 0), ('setPosition', 1), ('getPosition', 0)], [('create', 6)]),
            'Shaky3D': ([('initWithDuration', 4)], [('create', 4)]),
            'ShakyTiles3D': ([('initWithDuration', 4)], [('create', 4)]),
            'ShatteredTiles3D': ([('initWithDuration', 4)], [('create', 4)]),
            'ShuffleTiles': ([('placeTile', 2), ('shuffle', 2), ('initWithDuration', 3), ('getDelta', 1)], [('create', 3)]),
            'SplitCols': ([('initWithDuration', 2)], [('create', 2)]),
            'SplitRows': ([('initWithDuration', 2)], [('create', 2)]),
            'TiledGrid3D': ([('ctor', 0)], [('create', 1)]),
            'TiledGrid3DAction': ([], []),
            'PointLight': ([('getRange', 0), ('setRange', 1)], [('create', 3)]),
            'SpotLight': ([('getRange', 0), ('setDirection', 1), ('getCosInnerAngle', 0), ('getOuterAngle', 0),
                           ('getInnerAngle', 0), ('getDirection', 0), ('getCosOuterAngle', 0), ('setOuterAngle', 1),
                           ('setInnerAngle', 1), ('getDirectionInWorld', 0), ('setRange', 1)], [('create', 6)]),
            'RenderState': ([('setTexture', 1), ('getTopmost', 1), ('getTexture', 0), ('bind', 1), ('getName', 0),
                             ('getStateBlock', 0), ('setParent', 1)], [('initialize', 0), ('finalize', 0)]),
            'Technique': ([('getPassCount', 0), ('clone', 0), ('addPass', 1), ('getPasses', 0), ('getName', 0),
                           ('getPassByIndex', 1)], [('create', 1), ('createWithGLProgramState', 2)]),
            'Pass': ([('unbind', 0), ('bind', 1), ('clone', 0), ('getGLProgramState', 0),
                      ('getVertexAttributeBinding', 0), ('getHash', 0), ('setVertexAttribBinding', 1)],
                     [('create', 1), ('createWithGLProgramState', 2)]),
            'TMXLayerInfo': ([('setProperties', 1), ('getProperties', 0)], []),
            'TMXTilesetInfo': ([('getRectForGID', 1)], []),
            'SAXParser': ([('init', 1)], []),
            'ParallaxNode': ([('addChild', 4), ('removeAllChildrenWithCleanup', 1), ('getParallaxArray', 0),
                              ('setParallaxArray', 1), ('ctor', 0)], [('create', 0)]),
            'ParticleData': ([('release', 0), ('getMaxCount', 0), ('init', 1), ('copyParticle', 2)], []),
            'ParticleSystemQuad': ([('setDisplayFrame', 1), ('setTextureWithRect', 2), ('listenRendererRecreated', 1)],
                                   [('create', 0), ('createWithTotalParticles', 1)]),
            'ParticleFire': ([], [('create', 0), ('createWithTotalParticles', 1)]),
        }
        for key, (inst, stat) in expected.items():
            self.assertEqual((self.table(key), self.table(key, True)), (inst, stat), key)
        for preset in 'Explosion Fireworks Flower Galaxy Meteor Rain Smoke Snow Spiral Sun'.split():
            self.assertEqual(self.table('Particle' + preset), [('init', 0), ('initWithTotalParticles', 1)])
        # Counts of the larger tables (methods, ctor included, and statics).
        counts = {k: (len(self.table(k)), len(self.table(k, True))) for k in (
            'ParticleSystem', 'ParticleBatchNode', 'TMXTiledMap', 'TMXLayer', 'TMXObjectGroup', 'TMXMapInfo',
            'TileMapAtlas', 'NodeGrid', 'Properties', 'Material')}
        self.assertEqual(counts, {'ParticleSystem': (107, 3), 'ParticleBatchNode': (13, 2), 'TMXTiledMap': (19, 2),
                                  'TMXLayer': (23, 1), 'TMXObjectGroup': (10, 0), 'TMXMapInfo': (40, 2),
                                  'TileMapAtlas': (7, 1), 'NodeGrid': (3, 1), 'Properties': (22, 6),
                                  'Material': (10, 3)})
        # Natives that always fail, and the result-less getters.
        fails = sorted(f.native_name for k in self.m.order for f in self.m.classes[k].functions
                       if 'fail' in f.opts and k in expected or 'fail' in f.opts and k in counts)
        self.assertEqual(fails, ['js_engine_OrbitCamera_sphericalRadius', 'js_engine_ParallaxNode_setParallaxArray',
                                 'js_engine_Properties_getPath', 'js_engine_ShuffleTiles_placeTile',
                                 'js_engine_ShuffleTiles_shuffle', 'js_engine_TMXLayer_setTiles',
                                 'js_engine_TileMapAtlas_setTGAInfo'])

    def test_replaced_entries(self):
        # The hand-written registration defines these again, not enumerable: their generated
        # entries must stay configurable until then.
        replaced = sorted('%s.%s' % (c.key, f.script_name) for c in self.classes for f in c.functions
                          if 'replaced' in f.opts)
        self.assertEqual(replaced, ['FileUtils.getSearchPaths', 'FileUtils.getSearchResolutionsOrder',
                                    'FileUtils.setSearchPaths', 'FileUtils.setSearchResolutionsOrder'])
        text = '\n'.join(jsbgen.Emitter(self.m).units())
        self.assertEqual(text.count('kJSBReplacedFunctionFlags'), 4)
        self.assertIn('JS_FN("getSearchPaths", (jsb_native<engine::FileUtils, &js_engine_FileUtils_getSearchPaths, '
                      'JSBForm::Single, JSBResult::Value, js_engine_FileUtils_getSearchPaths_0>), 0, '
                      'kJSBReplacedFunctionFlags)', text)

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
