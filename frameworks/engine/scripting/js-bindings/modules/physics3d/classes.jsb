# Bullet's own objects (getRigidBody, getbtShape, getbtContraint) have no script class: those
# getters give null, so no script ever holds one.

class Physics3DConstraint
    constructor unavailable
    fn setEnabled : void setEnabled(bool)
    fn setBreakingImpulse : void setBreakingImpulse(float)
    fn getUserData returns=undefined : void* getUserData() const
    fn getBreakingImpulse : float getBreakingImpulse() const
    fn getBodyA : Physics3DRigidBody* getBodyA() const
    fn isEnabled : bool isEnabled() const
    fn getOverrideNumSolverIterations : int getOverrideNumSolverIterations() const
    fn getBodyB : Physics3DRigidBody* getBodyB() const
    fn setOverrideNumSolverIterations : void setOverrideNumSolverIterations(int)
    fn getConstraintType : Physics3DConstraint::ConstraintType getConstraintType() const
    # The engine's untyped user data has no script form.
    fn setUserData fail : void setUserData(void*)
    fn getbtContraint returns=null : btTypedConstraint* getbtContraint() const

class Physics3D6DofConstraint
    parent Physics3DConstraint
    fn setLinearLowerLimit : void setLinearLowerLimit(const Vec3&)
    fn getLinearLowerLimit : Vec3 getLinearLowerLimit() const
    fn getAngularUpperLimit : Vec3 getAngularUpperLimit() const
    fn getUseFrameOffset : bool getUseFrameOffset() const
    fn getLinearUpperLimit : Vec3 getLinearUpperLimit() const
    fn setAngularLowerLimit : void setAngularLowerLimit(const Vec3&)
    fn isLimited : bool isLimited(int) const
    fn setUseFrameOffset : void setUseFrameOffset(bool)
    fn setLinearUpperLimit : void setLinearUpperLimit(const Vec3&)
    fn getAngularLowerLimit : Vec3 getAngularLowerLimit() const
    fn setAngularUpperLimit : void setAngularUpperLimit(const Vec3&)
    static create : Physics3D6DofConstraint* create(Physics3DRigidBody*, const Mat4&, bool) |
        Physics3D6DofConstraint* create(Physics3DRigidBody*, Physics3DRigidBody*, const Mat4&, const Mat4&, bool)

class Physics3DObject
    constructor silent
    fn setUserData fail : void setUserData(void*)
    fn getUserData returns=undefined : void* getUserData() const
    fn getObjType : Physics3DObject::PhysicsObjType getObjType() const
    fn setPhysicsWorld : void setPhysicsWorld(Physics3DWorld*)
    fn getWorldTransform : Mat4 getWorldTransform() const
    fn getPhysicsWorld : Physics3DWorld* getPhysicsWorld() const
    fn setMask : void setMask(unsigned int)
    fn getCollisionCallback returns=undefined : void getCollisionCallback() const
    fn getMask : unsigned int getMask() const
    fn needCollisionCallback : bool needCollisionCallback() const

class Physics3DRigidBody
    parent Physics3DObject
    fn setGravity : void setGravity(const Vec3&)
    fn getFriction : float getFriction() const
    fn setAngularFactor : void setAngularFactor(float) | void setAngularFactor(const Vec3&)
    fn addConstraint : void addConstraint(Physics3DConstraint*)
    fn getRigidBody returns=null : btRigidBody* getRigidBody() const
    fn getTotalForce : Vec3 getTotalForce() const
    fn getConstraintCount : unsigned int getConstraintCount() const
    fn applyCentralForce : void applyCentralForce(const Vec3&)
    fn setMassProps : void setMassProps(float, const Vec3&)
    fn setFriction : void setFriction(float)
    fn setKinematic : void setKinematic(bool)
    fn setDamping : void setDamping(float, float)
    fn applyImpulse : void applyImpulse(const Vec3&, const Vec3&)
    fn isKinematic : bool isKinematic() const
    fn applyTorque : void applyTorque(const Vec3&)
    fn setCcdMotionThreshold : void setCcdMotionThreshold(float)
    fn setRollingFriction : void setRollingFriction(float)
    fn getCcdMotionThreshold : float getCcdMotionThreshold() const
    fn getLinearFactor : Vec3 getLinearFactor() const
    fn applyDamping : void applyDamping(float)
    fn getAngularVelocity : Vec3 getAngularVelocity() const
    # The description has a hand-written conversion.
    fn init external length=1 : bool init(Physics3DRigidBodyDes*)
    fn applyTorqueImpulse : void applyTorqueImpulse(const Vec3&)
    fn setActive : void setActive(bool)
    fn setLinearFactor : void setLinearFactor(const Vec3&)
    fn setLinearVelocity : void setLinearVelocity(const Vec3&)
    fn getLinearVelocity : Vec3 getLinearVelocity() const
    fn setCcdSweptSphereRadius : void setCcdSweptSphereRadius(float)
    fn applyForce : void applyForce(const Vec3&, const Vec3&)
    fn setAngularVelocity : void setAngularVelocity(const Vec3&)
    fn applyCentralImpulse : void applyCentralImpulse(const Vec3&)
    fn getGravity : Vec3 getGravity() const
    fn getRollingFriction : float getRollingFriction() const
    fn setCenterOfMassTransform : void setCenterOfMassTransform(const Mat4&)
    fn setInvInertiaDiagLocal : void setInvInertiaDiagLocal(const Vec3&)
    fn removeConstraint : void removeConstraint(unsigned int) | void removeConstraint(Physics3DConstraint*)
    fn getTotalTorque : Vec3 getTotalTorque() const
    fn getInvMass : float getInvMass() const
    fn getConstraint : Physics3DConstraint* getConstraint(unsigned int) const
    fn getRestitution : float getRestitution() const
    fn getCcdSweptSphereRadius : float getCcdSweptSphereRadius() const
    fn getHitFraction : float getHitFraction() const
    fn getAngularDamping : float getAngularDamping() const
    fn getInvInertiaDiagLocal : Vec3 getInvInertiaDiagLocal() const
    fn getCenterOfMassTransform : Mat4 getCenterOfMassTransform() const
    fn getAngularFactor : Vec3 getAngularFactor() const
    fn setRestitution : void setRestitution(float)
    fn setHitFraction : void setHitFraction(float)
    fn getLinearDamping : float getLinearDamping() const

class Physics3DWorld
    fn setGravity : void setGravity(const Vec3&)
    fn stepSimulate : void stepSimulate(float)
    fn needCollisionChecking : bool needCollisionChecking()
    fn collisionChecking : void collisionChecking()
    fn setGhostPairCallback : void setGhostPairCallback()
    # The world description has no script form: scripts make worlds with new.
    fn init fail : bool init(const Physics3DWorldDes&)
    fn removeAllPhysics3DObjects : void removeAllPhysics3DObjects()
    fn isDebugDrawEnabled : bool isDebugDrawEnabled() const
    fn removeAllPhysics3DConstraints : void removeAllPhysics3DConstraints()
    fn getGravity : Vec3 getGravity() const
    fn removePhysics3DConstraint : void removePhysics3DConstraint(Physics3DConstraint*)
    fn addPhysics3DObject : void addPhysics3DObject(Physics3DObject*)
    fn setDebugDrawEnable : void setDebugDrawEnable(bool)
    fn removePhysics3DObject : void removePhysics3DObject(Physics3DObject*)
    # Only the Bullet objects the bindings hand out are accepted: there are none, so only null.
    fn getPhysicsObject external length=1 : Physics3DObject* getPhysicsObject(const btCollisionObject*) const
    fn addPhysics3DConstraint : void addPhysics3DConstraint(Physics3DConstraint*, bool = default)
    fn debugDraw : void debugDraw(Renderer*)
    # The hit result out-parameter has no script form.
    fn sweepShape fail : bool sweepShape(Physics3DShape*, const Mat4&, const Mat4&, Physics3DWorld::HitResult&)
    static create fail : Physics3DWorld* create(const Physics3DWorldDes&)

class Physics3DSliderConstraint
    parent Physics3DConstraint
    fn setPoweredAngMotor : void setPoweredAngMotor(bool)
    fn getDampingLimAng : float getDampingLimAng() const
    fn setRestitutionOrthoLin : void setRestitutionOrthoLin(float)
    fn setRestitutionDirLin : void setRestitutionDirLin(float)
    fn getLinearPos : float getLinearPos() const
    fn getFrameOffsetA : Mat4 getFrameOffsetA() const
    fn getFrameOffsetB : Mat4 getFrameOffsetB() const
    fn setPoweredLinMotor : void setPoweredLinMotor(bool)
    fn getDampingDirAng : float getDampingDirAng() const
    fn getRestitutionLimLin : float getRestitutionLimLin() const
    fn getSoftnessOrthoAng : float getSoftnessOrthoAng() const
    fn setSoftnessOrthoLin : void setSoftnessOrthoLin(float)
    fn setSoftnessLimLin : void setSoftnessLimLin(float)
    fn getAngularPos : float getAngularPos() const
    fn setRestitutionLimAng : void setRestitutionLimAng(float)
    fn setUpperLinLimit : void setUpperLinLimit(float)
    fn setDampingDirLin : void setDampingDirLin(float)
    fn getUpperAngLimit : float getUpperAngLimit() const
    fn getDampingDirLin : float getDampingDirLin() const
    fn getSoftnessDirAng : float getSoftnessDirAng() const
    fn getPoweredAngMotor : bool getPoweredAngMotor() const
    fn setLowerAngLimit : void setLowerAngLimit(float)
    fn setUpperAngLimit : void setUpperAngLimit(float)
    fn setTargetLinMotorVelocity : void setTargetLinMotorVelocity(float)
    fn setDampingLimAng : void setDampingLimAng(float)
    fn getRestitutionLimAng : float getRestitutionLimAng() const
    fn getUseFrameOffset : bool getUseFrameOffset() const
    fn getSoftnessOrthoLin : float getSoftnessOrthoLin() const
    fn getDampingOrthoAng : float getDampingOrthoAng() const
    fn setUseFrameOffset : void setUseFrameOffset(bool)
    fn setLowerLinLimit : void setLowerLinLimit(float)
    fn getRestitutionDirLin : float getRestitutionDirLin() const
    fn getTargetLinMotorVelocity : float getTargetLinMotorVelocity() const
    fn getLowerLinLimit : float getLowerLinLimit() const
    fn getSoftnessLimLin : float getSoftnessLimLin() const
    fn setDampingOrthoAng : void setDampingOrthoAng(float)
    fn setSoftnessDirAng : void setSoftnessDirAng(float)
    fn getPoweredLinMotor : bool getPoweredLinMotor() const
    fn setRestitutionOrthoAng : void setRestitutionOrthoAng(float)
    fn setDampingDirAng : void setDampingDirAng(float)
    fn setFrames : void setFrames(const Mat4&, const Mat4&)
    fn getRestitutionOrthoAng : float getRestitutionOrthoAng() const
    fn getMaxAngMotorForce : float getMaxAngMotorForce() const
    fn getDampingOrthoLin : float getDampingOrthoLin() const
    fn getUpperLinLimit : float getUpperLinLimit() const
    fn setMaxLinMotorForce : void setMaxLinMotorForce(float)
    fn getRestitutionOrthoLin : float getRestitutionOrthoLin() const
    fn setTargetAngMotorVelocity : void setTargetAngMotorVelocity(float)
    fn getSoftnessLimAng : float getSoftnessLimAng() const
    fn setRestitutionDirAng : void setRestitutionDirAng(float)
    fn getDampingLimLin : float getDampingLimLin() const
    fn getLowerAngLimit : float getLowerAngLimit() const
    fn getRestitutionDirAng : float getRestitutionDirAng() const
    fn getTargetAngMotorVelocity : float getTargetAngMotorVelocity() const
    fn setRestitutionLimLin : void setRestitutionLimLin(float)
    fn getMaxLinMotorForce : float getMaxLinMotorForce() const
    fn setDampingOrthoLin : void setDampingOrthoLin(float)
    fn setSoftnessOrthoAng : void setSoftnessOrthoAng(float)
    fn setDampingLimLin : void setDampingLimLin(float)
    fn setSoftnessDirLin : void setSoftnessDirLin(float)
    fn setMaxAngMotorForce : void setMaxAngMotorForce(float)
    fn getSoftnessDirLin : float getSoftnessDirLin() const
    fn setSoftnessLimAng : void setSoftnessLimAng(float)
    fn getUseLinearReferenceFrameA : bool getUseLinearReferenceFrameA() const
    static create : Physics3DSliderConstraint* create(Physics3DRigidBody*, Physics3DRigidBody*, const Mat4&, const Mat4&, bool)

class Physics3DComponent
    parent Component
    fn syncNodeToPhysics : void syncNodeToPhysics()
    fn addToPhysicsWorld : void addToPhysicsWorld(Physics3DWorld*)
    fn syncPhysicsToNode : void syncPhysicsToNode()
    fn getPhysics3DObject : Physics3DObject* getPhysics3DObject() const
    fn setPhysics3DObject : void setPhysics3DObject(Physics3DObject*)
    fn setSyncFlag : void setSyncFlag(Physics3DComponent::PhysicsSyncFlag)
    fn setTransformInPhysics : void setTransformInPhysics(const Vec3&, const Quaternion&)
    static create : Physics3DComponent* create() |
        Physics3DComponent* create(Physics3DObject*, const Vec3& = default, const Quaternion& = default)
    static getPhysics3DComponentName : const std::string& getPhysics3DComponentName()

class Physics3DConeTwistConstraint
    parent Physics3DConstraint
    fn getBFrame : Mat4 getBFrame() const
    fn setFixThresh : void setFixThresh(float)
    fn getFrameOffsetB : Mat4 getFrameOffsetB() const
    fn getFrameOffsetA : Mat4 getFrameOffsetA() const
    fn getFixThresh : float getFixThresh() const
    fn getSwingSpan2 : float getSwingSpan2() const
    fn getSwingSpan1 : float getSwingSpan1() const
    fn setMaxMotorImpulse : void setMaxMotorImpulse(float)
    fn setFrames : void setFrames(const Mat4&, const Mat4&)
    fn getTwistAngle : float getTwistAngle() const
    fn GetPointForAngle : Vec3 GetPointForAngle(float, float) const
    fn setMaxMotorImpulseNormalized : void setMaxMotorImpulseNormalized(float)
    fn getTwistSpan : float getTwistSpan() const
    fn setDamping : void setDamping(float)
    fn setLimit : void setLimit(float, float, float, float = default, float = default, float = default)
    fn getAFrame : Mat4 getAFrame() const
    fn enableMotor : void enableMotor(bool)
    static create : Physics3DConeTwistConstraint* create(Physics3DRigidBody*, Physics3DRigidBody*, const Mat4&, const Mat4&) |
        Physics3DConeTwistConstraint* create(Physics3DRigidBody*, const Mat4&)

class Physics3DPointToPointConstraint
    parent Physics3DConstraint
    fn getPivotPointInA : Vec3 getPivotPointInA() const
    fn getPivotPointInB : Vec3 getPivotPointInB() const
    fn init : bool init(Physics3DRigidBody*, Physics3DRigidBody*, const Vec3&, const Vec3&) |
        bool init(Physics3DRigidBody*, const Vec3&)
    fn setPivotPointInA : void setPivotPointInA(const Vec3&)
    fn setPivotPointInB : void setPivotPointInB(const Vec3&)
    static create : Physics3DPointToPointConstraint* create(Physics3DRigidBody*, Physics3DRigidBody*, const Vec3&, const Vec3&) |
        Physics3DPointToPointConstraint* create(Physics3DRigidBody*, const Vec3&)

class PhysicsSprite3D
    parent Sprite3D
    fn syncNodeToPhysics : void syncNodeToPhysics()
    fn syncPhysicsToNode : void syncPhysicsToNode()
    fn getPhysicsObj : Physics3DObject* getPhysicsObj() const
    fn setSyncFlag : void setSyncFlag(Physics3DComponent::PhysicsSyncFlag)

class Physics3DHingeConstraint
    parent Physics3DConstraint
    fn getHingeAngle : float getHingeAngle(const Mat4&, const Mat4&) | float getHingeAngle() const
    fn getMotorTargetVelosity : float getMotorTargetVelosity() const
    fn getFrameOffsetA : Mat4 getFrameOffsetA() const
    fn getFrameOffsetB : Mat4 getFrameOffsetB() const
    fn setMaxMotorImpulse : void setMaxMotorImpulse(float)
    fn enableAngularMotor : void enableAngularMotor(bool, float, float)
    fn getUpperLimit : float getUpperLimit() const
    fn getMaxMotorImpulse : float getMaxMotorImpulse() const
    fn getLowerLimit : float getLowerLimit() const
    fn setUseFrameOffset : void setUseFrameOffset(bool)
    fn getEnableAngularMotor : bool getEnableAngularMotor() const
    fn enableMotor : void enableMotor(bool)
    fn getBFrame : Mat4 getBFrame() const
    fn setFrames : void setFrames(const Mat4&, const Mat4&)
    fn getUseFrameOffset : bool getUseFrameOffset() const
    fn setAngularOnly : void setAngularOnly(bool)
    fn setLimit : void setLimit(float, float, float = default, float = default, float = default)
    fn setMotorTarget : void setMotorTarget(float, float) | void setMotorTarget(const Quaternion&, float)
    fn getAngularOnly : bool getAngularOnly() const
    fn setAxis : void setAxis(const Vec3&)
    fn getAFrame : Mat4 getAFrame() const
    static create : Physics3DHingeConstraint* create(Physics3DRigidBody*, const Vec3&, const Vec3&, bool = default) |
        Physics3DHingeConstraint* create(Physics3DRigidBody*, const Mat4&, bool = default) |
        Physics3DHingeConstraint* create(Physics3DRigidBody*, Physics3DRigidBody*, const Mat4&, const Mat4&, bool = default) |
        Physics3DHingeConstraint* create(Physics3DRigidBody*, Physics3DRigidBody*, const Vec3&, const Vec3&, const Vec3&, const Vec3&, bool = default)

class Physics3DShape
    # The point arrays have no bound script class: written by hand, refusing objects.
    fn initConvexHull external length=2 : bool initConvexHull(const Vec3*, int)
    fn getbtShape returns=null : btCollisionShape* getbtShape() const
    fn initSphere : bool initSphere(float)
    fn initBox : bool initBox(const Vec3&)
    fn initCapsule : bool initCapsule(float, float)
    fn initCylinder : bool initCylinder(float, float)
    fn getShapeType : Physics3DShape::ShapeType getShapeType() const
    static createBox : Physics3DShape* createBox(const Vec3&)
    static createCylinder : Physics3DShape* createCylinder(float, float)
    static createConvexHull external length=2 : Physics3DShape* createConvexHull(const Vec3*, int)
    static createCapsule : Physics3DShape* createCapsule(float, float)
    static createSphere : Physics3DShape* createSphere(float)
