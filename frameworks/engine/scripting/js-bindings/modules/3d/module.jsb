# The 3D module: 3D sprites, meshes, skeletons, animations, model bundles, terrain, sky boxes,
# cube textures and billboards on jsb. The hand-written natives it names and the functions the
# hand-written 3D module adds are in jsb_engine_3d_manual.cpp.
module 3d
    namespace jsb
    prefix js_engine_3d_
    source jsb_engine_3d_auto
    register_all jsb_engine_3d_auto_register_module
    include engine.h jsb_engine_3d_manual.h
    using engine
    units 3
    order
        Animate3D Sprite3D AttachNode TextureCube Sprite3DCache Terrain Skybox Bundle3D Skeleton3D
        BillBoard Animation3D Mesh
    end
