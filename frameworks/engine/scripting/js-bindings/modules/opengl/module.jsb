# The gl object: OpenGL ES 2.0 for scripts, in the WebGL style (names, enumerations and locations
# as numbers, data as typed arrays). A new object at every start of the script engine.
module opengl
    namespace gl
    replace_namespace
    prefix JSB_
    source jsb_opengl_functions
    register_all jsb_opengl_functions_register
    include jsb_opengl_manual.h
    units 2
