# The 3D physics module: the physics world, its component, rigid bodies, shapes, the physics
# sprite and the constraints on jsb. The natives the generated tables name by hand and the
# functions the hand-written module adds are in jsb_engine_physics3d_manual.cpp.
module physics3d
    namespace jsb
    prefix js_engine_physics3d_
    source jsb_engine_physics3d_auto
    register_all jsb_engine_physics3d_auto_register_module
    include engine.h jsb_engine_physics3d_manual.h
    using engine
    units 3
    order
        Physics3DConstraint Physics3D6DofConstraint Physics3DObject Physics3DRigidBody Physics3DWorld
        Physics3DSliderConstraint Physics3DComponent Physics3DConeTwistConstraint
        Physics3DPointToPointConstraint PhysicsSprite3D Physics3DHingeConstraint Physics3DShape
    end
