#!/usr/bin/env python3
"""Checks the declarations of the image, texture, shader, view, sprite, batch node, render texture,
progress and streak classes: their tables' sizes, the renamed natives and the declared lengths.
Run by ctest; JSBGEN names the generator (default: ../../generator/jsbgen.py)."""
import glob
import importlib.util
import os
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
JSBGEN = os.environ.get('JSBGEN') or os.path.join(HERE, '..', '..', 'generator', 'jsbgen.py')

loader = importlib.util.spec_from_file_location('jsbgen', JSBGEN)
jsbgen = importlib.util.module_from_spec(loader)
loader.loader.exec_module(jsbgen)

# class: (instance functions without ctor, static functions)
TABLES = {
    'GLProgram': (24, 2), 'GLProgramCache': (5, 2), 'GLProgramState': (25, 4), 'GLView': (36, 2),
    'Image': (16, 2), 'MotionStreak': (13, 1), 'Texture2D': (30, 2), 'TextureCache': (15, 2),
    'SpriteFrame': (25, 2), 'SpriteFrameCache': (13, 2), 'Sprite': (40, 0), 'SpriteBatchNode': (20, 2),
    'RenderTexture': (22, 1), 'ProgressTimer': (13, 1), 'ProgressTo': (1, 1), 'ProgressFromTo': (1, 1),
}

# class, script name: native (the engine member's name where the script name differs)
RENAMED = {
    ('GLProgram', 'addAttribute'): 'js_engine_GLProgram_bindAttribLocation',
    ('GLProgram', 'setUniformLocationI32'): 'js_engine_GLProgram_setUniformLocationWith1i',
    ('GLProgram', 'initWithString'): 'js_engine_GLProgram_initWithByteArrays',
    ('GLProgram', 'init'): 'js_engine_GLProgram_initWithFilenames',
    ('GLProgramCache', 'addProgram'): 'js_engine_GLProgramCache_addGLProgram',
    ('GLProgramCache', 'getProgram'): 'js_engine_GLProgramCache_getGLProgram',
    ('GLProgramCache', 'loadDefaultShaders'): 'js_engine_GLProgramCache_loadDefaultGLPrograms',
    ('GLProgramCache', 'reloadDefaultShaders'): 'js_engine_GLProgramCache_reloadDefaultGLPrograms',
    ('Texture2D', 'getShaderProgram'): 'js_engine_Texture2D_getGLProgram',
    ('Texture2D', 'setShaderProgram'): 'js_engine_Texture2D_setGLProgram',
    ('Texture2D', 'releaseTexture'): 'js_engine_Texture2D_releaseGLTexture',
    ('SpriteFrameCache', 'addSpriteFrames'): 'js_engine_SpriteFrameCache_addSpriteFramesWithFile',
    ('SpriteFrameCache', 'getSpriteFrame'): 'js_engine_SpriteFrameCache_getSpriteFrameByName',
}

# class, script name, static: declared length
LENGTHS = [
    ('GLProgramState', 'applyAttributes', False, 0), ('GLView', 'setCursor', False, 1),
    ('GLView', 'setGLContextAttrs', True, 1), ('Image', 'initWithRawData', False, 5),
    ('Image', 'saveToFile', False, 1), ('Texture2D', 'initWithString', False, 2),
    ('Texture2D', 'getBitsPerPixelForFormat', False, 0), ('Texture2D', 'initWithMipmaps', False, 5),
    ('TextureCache', 'addImageAsync', False, 2), ('SpriteFrame', 'create', True, 2),
    ('SpriteBatchNode', 'create', True, 1), ('SpriteBatchNode', 'initWithFile', False, 1),
    ('RenderTexture', 'create', True, 2), ('RenderTexture', 'newImage', False, 0),
    ('RenderTexture', 'beginWithClear', False, 4), ('MotionStreak', 'create', True, 5),
    ('GLProgram', 'setUniformsForBuiltins', False, 0), ('GLProgramState', 'setUniformVec2v', False, 3),
]


class RenderDeclarations(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.m = jsbgen.parse_files(sorted(glob.glob(os.path.join(HERE, '*.jsb'))))
        jsbgen.check(cls.m)

    def functions(self, key, static):
        return [f for f in self.m.classes[key].functions if f.static == static]

    def test_table_sizes(self):
        total = 0
        for key, (instance, statics) in TABLES.items():
            self.assertEqual(len(self.functions(key, False)), instance, key)
            self.assertEqual(len(self.functions(key, True)), statics, key)
            total += instance + statics
        self.assertEqual(total, 326)

    def test_renamed_natives(self):
        for (key, name), native in RENAMED.items():
            f = [f for f in self.m.classes[key].functions if f.script_name == name]
            self.assertEqual(len(f), 1, name)
            self.assertEqual(f[0].native_name, native)

    def test_lengths(self):
        for key, name, static, length in LENGTHS:
            f = [f for f in self.functions(key, static) if f.script_name == name]
            self.assertEqual(len(f), 1, name)
            self.assertEqual(f[0].length, length, '%s.%s' % (key, name))

    def test_class_records(self):
        c = self.m.classes
        self.assertEqual(c['GLProgramCache'].script, 'ShaderCache')
        self.assertEqual(c['GLProgramCache'].classname, 'GLProgramCache')
        self.assertEqual(c['SpriteFrameCache'].constructor, 'silent')
        self.assertEqual(c['GLView'].constructor, 'silent')
        self.assertEqual(c['GLProgramState'].constructor, 'unavailable')
        for key in ('Sprite', 'SpriteFrame', 'SpriteBatchNode', 'RenderTexture', 'ProgressTimer', 'MotionStreak',
                    'GLProgram', 'ProgressTo', 'ProgressFromTo'):
            self.assertTrue(c[key].has_ctor and c[key].extend, key)
        for key in ('Texture2D', 'TextureCache', 'Image', 'GLView', 'GLProgramState', 'SpriteFrameCache'):
            self.assertFalse(c[key].has_ctor or c[key].extend, key)


if __name__ == '__main__':
    unittest.main()
