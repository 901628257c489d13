# The cp classes: objects over Chipmunk handles, each with a handle record (CHandleProxy). A method
# takes the native of `this` (refused when it is gone or of another kind), checks its count and
# converts its arguments as the flat functions do; handle arguments are cp objects. Every class
# shares one finalizer (the owner frees its native) and one trace hook (the owner keeps the script
# values of its native alive).
cclass Base : cpBase
    finalizer cpjs_finalize
    trace cpjs_trace
    constructor external JSB_cpBase_constructor
    method getHandle external=JSB_cpBase_getHandle length=0
    method setHandle external=JSB_cpBase_setHandle length=1

cclass Constraint : cpConstraint
    parent Base
    self constraint
    finalizer cpjs_finalize
    trace cpjs_trace
    constructor none
    method destroy check=cpjs_check_free_constraint : void cpConstraintDestroy(self) => cpjs_free_constraint(a0)
    method getBodyA : obody cpConstraintGetBodyA(self)
    method getBodyB : obody cpConstraintGetBodyB(self)
    method getCollideBodies : int cpConstraintGetCollideBodies(self)
    method getErrorBias : single cpConstraintGetErrorBias(self)
    method getImpulse : single cpConstraintGetImpulse(self)
    method getMaxBias : single cpConstraintGetMaxBias(self)
    method getMaxForce : single cpConstraintGetMaxForce(self)
    method getSpace : ospace cpConstraintGetSpace(self)
    method isDampedRotarySpring : bool01 cpConstraintIsDampedRotarySpring(self)
    method isDampedSpring : bool01 cpConstraintIsDampedSpring(self)
    method isGearJoint : bool01 cpConstraintIsGearJoint(self)
    method isGrooveJoint : bool01 cpConstraintIsGrooveJoint(self)
    method isPinJoint : bool01 cpConstraintIsPinJoint(self)
    method isPivotJoint : bool01 cpConstraintIsPivotJoint(self)
    method isRatchetJoint : bool01 cpConstraintIsRatchetJoint(self)
    method isRotaryLimitJoint : bool01 cpConstraintIsRotaryLimitJoint(self)
    method isSimpleMotor : bool01 cpConstraintIsSimpleMotor(self)
    method isSlideJoint : bool01 cpConstraintIsSlideJoint(self)
    method setCollideBodies check=cpjs_wakes_constraint<uint16_t> : void cpConstraintSetCollideBodies(self, flag:cpBool)
    method setErrorBias check=cpjs_wakes_constraint<float> : void cpConstraintSetErrorBias(self, nonneg)
    method setMaxBias check=cpjs_wakes_constraint<float> : void cpConstraintSetMaxBias(self, limit)
    method setMaxForce check=cpjs_wakes_constraint<float> : void cpConstraintSetMaxForce(self, limit)

cclass GrooveJoint : cpGrooveJoint
    parent Constraint
    self groovejoint
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_constraint
    constructor : cpGrooveJointNew(obody, obody, fvect, fvect, fvect)
    method getAnchorB : vect cpGrooveJointGetAnchorB(self)
    method getGrooveA : vect cpGrooveJointGetGrooveA(self)
    method getGrooveB : vect cpGrooveJointGetGrooveB(self)
    method setAnchorB check=cpjs_wakes_constraint<cpVect> : void cpGrooveJointSetAnchorB(self, fvect)
    method setGrooveA check=cpjs_wakes_constraint<cpVect> : void cpGrooveJointSetGrooveA(self, fvect)
    method setGrooveB check=cpjs_wakes_constraint<cpVect> : void cpGrooveJointSetGrooveB(self, fvect)

cclass SimpleMotor : cpSimpleMotor
    parent Constraint
    self simplemotor
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_constraint
    constructor : cpSimpleMotorNew(obody, obody, finite)
    method getRate : single cpSimpleMotorGetRate(self)
    method setRate check=cpjs_wakes_constraint<float> : void cpSimpleMotorSetRate(self, finite)

cclass PivotJoint : cpPivotJoint
    parent Constraint
    self pivotjoint
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_constraint
    constructor : cpPivotJointNew(obody, obody, fvect)
    method getAnchorA : vect cpPivotJointGetAnchorA(self)
    method getAnchorB : vect cpPivotJointGetAnchorB(self)
    method setAnchorA check=cpjs_wakes_constraint<cpVect> : void cpPivotJointSetAnchorA(self, fvect)
    method setAnchorB check=cpjs_wakes_constraint<cpVect> : void cpPivotJointSetAnchorB(self, fvect)

cclass PinJoint : cpPinJoint
    parent Constraint
    self pinjoint
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_constraint
    constructor : cpPinJointNew(obody, obody, fvect, fvect)
    method getAnchorA : vect cpPinJointGetAnchorA(self)
    method getAnchorB : vect cpPinJointGetAnchorB(self)
    method getDist : single cpPinJointGetDist(self)
    method setAnchorA check=cpjs_wakes_constraint<cpVect> : void cpPinJointSetAnchorA(self, fvect)
    method setAnchorB check=cpjs_wakes_constraint<cpVect> : void cpPinJointSetAnchorB(self, fvect)
    method setDist check=cpjs_wakes_constraint<float> : void cpPinJointSetDist(self, finite)

cclass SlideJoint : cpSlideJoint
    parent Constraint
    self slidejoint
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_constraint
    constructor : cpSlideJointNew(obody, obody, fvect, fvect, finite, finite)
    method getAnchorA : vect cpSlideJointGetAnchorA(self)
    method getAnchorB : vect cpSlideJointGetAnchorB(self)
    method getMax : single cpSlideJointGetMax(self)
    method getMin : single cpSlideJointGetMin(self)
    method setAnchorA check=cpjs_wakes_constraint<cpVect> : void cpSlideJointSetAnchorA(self, fvect)
    method setAnchorB check=cpjs_wakes_constraint<cpVect> : void cpSlideJointSetAnchorB(self, fvect)
    method setMax check=cpjs_wakes_constraint<float> : void cpSlideJointSetMax(self, finite)
    method setMin check=cpjs_wakes_constraint<float> : void cpSlideJointSetMin(self, finite)

cclass GearJoint : cpGearJoint
    parent Constraint
    self gearjoint
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_constraint
    constructor : cpGearJointNew(obody, obody, finite, nonzero)
    method getPhase : single cpGearJointGetPhase(self)
    method getRatio : single cpGearJointGetRatio(self)
    method setPhase check=cpjs_wakes_constraint<float> : void cpGearJointSetPhase(self, finite)
    method setRatio check=cpjs_wakes_constraint<float> : void cpGearJointSetRatio(self, nonzero)

cclass DampedRotarySpring : cpDampedRotarySpring
    parent Constraint
    self dampedrotaryspring
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_constraint
    constructor : cpDampedRotarySpringNew(obody, obody, finite, finite, finite)
    method getDamping : single cpDampedRotarySpringGetDamping(self)
    method getRestAngle : single cpDampedRotarySpringGetRestAngle(self)
    method getStiffness : single cpDampedRotarySpringGetStiffness(self)
    method setDamping check=cpjs_wakes_constraint<float> : void cpDampedRotarySpringSetDamping(self, finite)
    method setRestAngle check=cpjs_wakes_constraint<float> : void cpDampedRotarySpringSetRestAngle(self, finite)
    method setStiffness check=cpjs_wakes_constraint<float> : void cpDampedRotarySpringSetStiffness(self, finite)

cclass DampedSpring : cpDampedSpring
    parent Constraint
    self dampedspring
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_constraint
    constructor : cpDampedSpringNew(obody, obody, fvect, fvect, finite, finite, finite)
    method getAnchorA : vect cpDampedSpringGetAnchorA(self)
    method getAnchorB : vect cpDampedSpringGetAnchorB(self)
    method getDamping : single cpDampedSpringGetDamping(self)
    method getRestLength : single cpDampedSpringGetRestLength(self)
    method getStiffness : single cpDampedSpringGetStiffness(self)
    method setAnchorA check=cpjs_wakes_constraint<cpVect> : void cpDampedSpringSetAnchorA(self, fvect)
    method setAnchorB check=cpjs_wakes_constraint<cpVect> : void cpDampedSpringSetAnchorB(self, fvect)
    method setDamping check=cpjs_wakes_constraint<float> : void cpDampedSpringSetDamping(self, finite)
    method setRestLength check=cpjs_wakes_constraint<float> : void cpDampedSpringSetRestLength(self, finite)
    method setStiffness check=cpjs_wakes_constraint<float> : void cpDampedSpringSetStiffness(self, finite)

cclass RatchetJoint : cpRatchetJoint
    parent Constraint
    self ratchetjoint
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_constraint
    constructor : cpRatchetJointNew(obody, obody, finite, nonzero)
    method getAngle : single cpRatchetJointGetAngle(self)
    method getPhase : single cpRatchetJointGetPhase(self)
    method getRatchet : single cpRatchetJointGetRatchet(self)
    method setAngle check=cpjs_wakes_constraint<float> : void cpRatchetJointSetAngle(self, finite)
    method setPhase check=cpjs_wakes_constraint<float> : void cpRatchetJointSetPhase(self, finite)
    method setRatchet check=cpjs_wakes_constraint<float> : void cpRatchetJointSetRatchet(self, nonzero)

cclass RotaryLimitJoint : cpRotaryLimitJoint
    parent Constraint
    self rotarylimitjoint
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_constraint
    constructor : cpRotaryLimitJointNew(obody, obody, finite, finite)
    method getMax : single cpRotaryLimitJointGetMax(self)
    method getMin : single cpRotaryLimitJointGetMin(self)
    method setMax check=cpjs_wakes_constraint<float> : void cpRotaryLimitJointSetMax(self, finite)
    method setMin check=cpjs_wakes_constraint<float> : void cpRotaryLimitJointSetMin(self, finite)

cclass Arbiter : cpArbiter
    parent Base
    self arbiter
    finalizer cpjs_finalize
    trace cpjs_trace
    constructor none
    method callWildcardBeginA : bool01 cpArbiterCallWildcardBeginA(self, ospace)
    method callWildcardBeginB : bool01 cpArbiterCallWildcardBeginB(self, ospace)
    method callWildcardPostSolveA : void cpArbiterCallWildcardPostSolveA(self, ospace)
    method callWildcardPostSolveB : void cpArbiterCallWildcardPostSolveB(self, ospace)
    method callWildcardPreSolveA : bool01 cpArbiterCallWildcardPreSolveA(self, ospace)
    method callWildcardPreSolveB : bool01 cpArbiterCallWildcardPreSolveB(self, ospace)
    method callWildcardSeparateA : void cpArbiterCallWildcardSeparateA(self, ospace)
    method callWildcardSeparateB : void cpArbiterCallWildcardSeparateB(self, ospace)
    method getCount : int cpArbiterGetCount(self)
    method getDepth check=cpjs_check_contact : single cpArbiterGetDepth(self, int)
    method getFriction : single cpArbiterGetFriction(self)
    method getNormal : vect cpArbiterGetNormal(self)
    method getPointA check=cpjs_check_contact : vect cpArbiterGetPointA(self, int)
    method getPointB check=cpjs_check_contact : vect cpArbiterGetPointB(self, int)
    method getRestitution : single cpArbiterGetRestitution(self)
    method getSurfaceVelocity : vect cpArbiterGetSurfaceVelocity(self)
    method ignore : bool01 cpArbiterIgnore(self)
    method isFirstContact : bool01 cpArbiterIsFirstContact(self)
    method isRemoval : bool01 cpArbiterIsRemoval(self)
    method setFriction : void cpArbiterSetFriction(self, finite)
    method setRestitution : void cpArbiterSetRestitution(self, finite)
    method setSurfaceVelocity : void cpArbiterSetSurfaceVelocity(self, fvect)
    method totalImpulse : vect cpArbiterTotalImpulse(self)
    method totalKE : single cpArbiterTotalKE(self)
    method getShapes external=JSB_cpArbiter_getShapes length=2
    method getBodies external=JSB_cpArbiter_getBodies length=2

cclass Space : cpSpace
    parent Base
    self space
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_space
    constructor : cpSpaceNew()
    method containsBody : bool01 cpSpaceContainsBody(self, obody)
    method containsConstraint : bool01 cpSpaceContainsConstraint(self, oconstraint)
    method containsShape : bool01 cpSpaceContainsShape(self, oshape)
    method destroy check=cpjs_check_free_space : void cpSpaceDestroy(self) => cpjs_free_space(a0)
    method getCollisionBias : single cpSpaceGetCollisionBias(self)
    method getCollisionPersistence : uint cpSpaceGetCollisionPersistence(self)
    method getCollisionSlop : single cpSpaceGetCollisionSlop(self)
    method getCurrentTimeStep : single cpSpaceGetCurrentTimeStep(self)
    method getDamping : single cpSpaceGetDamping(self)
    method getGravity : vect cpSpaceGetGravity(self)
    method getIdleSpeedThreshold : single cpSpaceGetIdleSpeedThreshold(self)
    method getIterations : int cpSpaceGetIterations(self)
    method getSleepTimeThreshold : single cpSpaceGetSleepTimeThreshold(self)
    method getStaticBody : obody cpSpaceGetStaticBody(self)
    method init check=cpjs_check_spaceInit : ospace cpSpaceInit(self) => cpjs_spaceInit(a0)
    method isLocked : bool01 cpSpaceIsLocked(self)
    method reindexShape check=cpjs_check_reindexShape : void cpSpaceReindexShape(self, oshape)
    method reindexShapesForBody check=cpjs_check_reindexBody : void cpSpaceReindexShapesForBody(self, obody)
    method reindexStatic check=cpjs_check_unlocked : void cpSpaceReindexStatic(self)
    method setCollisionBias : void cpSpaceSetCollisionBias(self, nonneg)
    method setCollisionPersistence : void cpSpaceSetCollisionPersistence(self, uint)
    method setCollisionSlop : void cpSpaceSetCollisionSlop(self, nonneg)
    method setDamping : void cpSpaceSetDamping(self, nonneg)
    method setGravity : void cpSpaceSetGravity(self, fvect)
    method setIdleSpeedThreshold : void cpSpaceSetIdleSpeedThreshold(self, nonneg)
    method setIterations : void cpSpaceSetIterations(self, iterations)
    method setSleepTimeThreshold : void cpSpaceSetSleepTimeThreshold(self, limit)
    method step check=cpjs_check_step : void cpSpaceStep(self, finite) => cpjs_spaceStep(a0, a1)
    method useSpatialHash check=cpjs_check_spatialHash : void cpSpaceUseSpatialHash(self, finite, int)
    method eachConstraint external=JSB_cpSpace_eachConstraint length=2
    method addCollisionHandler external=JSB_cpSpace_addCollisionHandler length=2
    method eachBody external=JSB_cpSpace_eachBody length=2
    method addShape external=JSB_cpSpace_addShape length=1
    method eachShape external=JSB_cpSpace_eachShape length=2
    method addConstraint external=JSB_cpSpace_addConstraint length=1
    method removeBody external=JSB_cpSpace_removeBody length=1
    method addPostStepCallback external=JSB_cpSpace_addPostStepCallback length=3
    method removeConstraint external=JSB_cpSpace_removeConstraint length=1
    method addBody external=JSB_cpSpace_addBody length=1
    method removeShape external=JSB_cpSpace_removeShape length=1

cclass Body : cpBody
    parent Base
    self body
    finalizer cpjs_finalize
    trace cpjs_trace
    constructor external JSB_cpBody_constructor
    method activate check=cpjs_wakes_body<> : void cpBodyActivate(self)
    method activateStatic check=cpjs_check_activateStatic : void cpBodyActivateStatic(self, oshape)
    method applyForceAtLocalPoint check=cpjs_wakes_body<cpVect,cpVect> : void cpBodyApplyForceAtLocalPoint(self, fvect, fvect)
    method applyForceAtWorldPoint check=cpjs_wakes_body<cpVect,cpVect> : void cpBodyApplyForceAtWorldPoint(self, fvect, fvect)
    method applyImpulseAtLocalPoint check=cpjs_wakes_body<cpVect,cpVect> : void cpBodyApplyImpulseAtLocalPoint(self, fvect, fvect)
    method applyImpulseAtWorldPoint check=cpjs_wakes_body<cpVect,cpVect> : void cpBodyApplyImpulseAtWorldPoint(self, fvect, fvect)
    method destroy check=cpjs_check_free_body : void cpBodyDestroy(self) => cpjs_free_body(a0)
    method getAngle : single cpBodyGetAngle(self)
    method getAngularVelocity : single cpBodyGetAngularVelocity(self)
    method getCenterOfGravity : vect cpBodyGetCenterOfGravity(self)
    method getForce : vect cpBodyGetForce(self)
    method getMass : single cpBodyGetMass(self)
    method getMoment : single cpBodyGetMoment(self)
    method getPosition : vect cpBodyGetPosition(self)
    method getRotation : vect cpBodyGetRotation(self)
    method getSpace : ospace cpBodyGetSpace(self)
    method getTorque : single cpBodyGetTorque(self)
    method getType : int cpBodyGetType(self)
    method getVelocity : vect cpBodyGetVelocity(self)
    method getVelocityAtLocalPoint : vect cpBodyGetVelocityAtLocalPoint(self, vect)
    method getVelocityAtWorldPoint : vect cpBodyGetVelocityAtWorldPoint(self, vect)
    method init check=cpjs_check_bodyInit : obody cpBodyInit(self, nonneg, limit) => cpjs_bodyInit(a0, a1, a2)
    method isSleeping : bool01 cpBodyIsSleeping(self)
    method kineticEnergy : single cpBodyKineticEnergy(self)
    method localToWorld : vect cpBodyLocalToWorld(self, vect)
    method setAngle check=cpjs_wakes_body<float> : void cpBodySetAngle(self, finite)
    method setAngularVelocity check=cpjs_wakes_body<float> : void cpBodySetAngularVelocity(self, finite)
    method setCenterOfGravity check=cpjs_wakes_body<cpVect> : void cpBodySetCenterOfGravity(self, fvect)
    method setForce check=cpjs_wakes_body<cpVect> : void cpBodySetForce(self, fvect)
    method setMass check=cpjs_check_setMass : void cpBodySetMass(self, nonneg)
    method setMoment check=cpjs_check_setMoment : void cpBodySetMoment(self, limit)
    method setPosition check=cpjs_wakes_body<cpVect> : void cpBodySetPosition(self, fvect)
    method setTorque check=cpjs_wakes_body<float> : void cpBodySetTorque(self, finite)
    method setType check=cpjs_check_setType : void cpBodySetType(self, bodytype) => cpjs_bodySetType(a0, static_cast<cpBodyType>(a1))
    method setVelocity check=cpjs_wakes_body<cpVect> : void cpBodySetVelocity(self, fvect)
    method sleep check=cpjs_check_sleep : void cpBodySleep(self)
    method sleepWithGroup check=cpjs_check_sleepWithGroup : void cpBodySleepWithGroup(self, obody)
    method updatePosition : void cpBodyUpdatePosition(self, finite)
    method updateVelocity check=cpjs_check_updateVelocity : void cpBodyUpdateVelocity(self, fvect, finite, finite)
    method worldToLocal : vect cpBodyWorldToLocal(self, vect)
    method eachShape external=JSB_cpBody_eachShape length=2
    method eachArbiter external=JSB_cpBody_eachArbiter length=2
    method eachConstraint external=JSB_cpBody_eachConstraint length=2

cclass Shape : cpShape
    parent Base
    self shape
    finalizer cpjs_finalize
    trace cpjs_trace
    constructor none
    method cacheBB check=cpjs_check_shapeHasBody : bb cpShapeCacheBB(self)
    method destroy check=cpjs_check_free_shape : void cpShapeDestroy(self) => cpjs_free_shape(a0)
    method filterNew : filter cpShapeFilterNew(self, uint, uint) => cpjs_shapeFilterNew(a0, a1, a2)
    method getArea : single cpShapeGetArea(self)
    method getBB : bb cpShapeGetBB(self)
    method getBody : obody cpShapeGetBody(self)
    method getCenterOfGravity : vect cpShapeGetCenterOfGravity(self)
    method getCollisionType : ctype cpShapeGetCollisionType(self)
    method getDensity : single cpShapeGetDensity(self)
    method getElasticity : single cpShapeGetElasticity(self)
    method getFilter : filter cpShapeGetFilter(self)
    method getFriction : single cpShapeGetFriction(self)
    method getMass : single cpShapeGetMass(self)
    method getMoment : single cpShapeGetMoment(self)
    method getSensor : int cpShapeGetSensor(self)
    method getSpace : ospace cpShapeGetSpace(self)
    method getSurfaceVelocity : vect cpShapeGetSurfaceVelocity(self)
    method setBody check=cpjs_check_setBody : void cpShapeSetBody(self, obody) => cpjs_shapeSetBody(a0, a1)
    method setCollisionType check=cpjs_wakes_shape<uintptr_t> : void cpShapeSetCollisionType(self, word:cpCollisionType)
    method setDensity check=cpjs_check_shapeMass : void cpShapeSetDensity(self, nonneg)
    method setElasticity check=cpjs_wakes_shape<float> : void cpShapeSetElasticity(self, nonneg)
    method setFilter check=cpjs_wakes_shape<cpShapeFilter> : void cpShapeSetFilter(self, filter)
    method setFriction check=cpjs_wakes_shape<float> : void cpShapeSetFriction(self, nonneg)
    method setMass check=cpjs_check_shapeMass : void cpShapeSetMass(self, nonneg)
    method setSensor check=cpjs_wakes_shape<uint16_t> : void cpShapeSetSensor(self, flag:cpBool)
    method setSurfaceVelocity check=cpjs_wakes_shape<cpVect> : void cpShapeSetSurfaceVelocity(self, fvect)
    method update : bb cpShapeUpdate(self, ftransform)
    method pointQuery external=JSB_cpShape_pointQuery length=2
    method segmentQuery external=JSB_cpShape_segmentQuery length=4

cclass CircleShape : cpCircleShape
    parent Shape
    self circle
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_shape
    constructor : cpCircleShapeNew(obody, nonneg, fvect)
    method getOffset : vect cpCircleShapeGetOffset(self)
    method getRadius : single cpCircleShapeGetRadius(self)

cclass SegmentShape : cpSegmentShape
    parent Shape
    self segment
    finalizer cpjs_finalize
    trace cpjs_trace
    adopt cpjs_adopt_shape
    constructor : cpSegmentShapeNew(obody, fvect, fvect, nonneg)
    method getA : vect cpSegmentShapeGetA(self)
    method getB : vect cpSegmentShapeGetB(self)
    method getNormal : vect cpSegmentShapeGetNormal(self)
    method getRadius : single cpSegmentShapeGetRadius(self)
    method setNeighbors : void cpSegmentShapeSetNeighbors(self, fvect, fvect)

cclass PolyShape : cpPolyShape
    parent Shape
    self poly
    finalizer cpjs_finalize
    trace cpjs_trace
    constructor external JSB_cpPolyShape_constructor
    method getCount : int cpPolyShapeGetCount(self)
    method getRadius : single cpPolyShapeGetRadius(self)
    method getVert check=cpjs_check_polyVert : vect cpPolyShapeGetVert(self, int)
