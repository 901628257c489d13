/*
 * Declares thin owners around Bullet's joint types, so that code can tie bodies together and tune
 * the joint without including Bullet. A create function builds the Bullet object of its kind and
 * hands it to adopt, which keeps it with the bodies in the shared base; each kind has a private
 * accessor that gives it back as the exact Bullet type. The world marks membership through
 * setInWorld, and that mark makes adopt refuse, so a joint the solver may be using is not swapped.
 * Pivots and frames are in the local space of their body, angles in radians.
 */
#pragma once
// Constraints between rigid bodies: a base and the five kinds. A constraint retains its bodies. One
// made by a default constructor holds no Bullet constraint: its getters give zeros and its setters
// do nothing (with a log line) until one of the create functions makes a real one.
#include "base/Ref.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"

// Forward declarations are enough for the pointers below and keep Bullet out of every includer. A
// cast from btTypedConstraint down to one of these needs the full types, so the accessors cannot
// be defined inline here.
class btTypedConstraint;
class btGeneric6DofConstraint;
class btConeTwistConstraint;
class btHingeConstraint;
class btPoint2PointConstraint;
class btSliderConstraint;

namespace engine {
class Physics3DRigidBody;

// Only derived kinds can be built, as the constructor is protected. The destructor is protected
// too, so a base pointer cannot be deleted directly: the reference count ends a constraint.
class Physics3DConstraint : public Ref {
public:
    enum class ConstraintType { UNKNOWN = 0, POINT_TO_POINT, HINGE, SLIDER, CONE_TWIST, SIX_DOF };

    // Bullet compares the impulse a joint applied in a step with this threshold and disables the
    // joint once it is reached. A broken joint therefore shows up as isEnabled() giving false, and
    // setEnabled(true) puts it back to work.
    float getBreakingImpulse() const;
    void setBreakingImpulse(float impulse);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    // Both bodies are null before adopt. Physics3DRigidBody::addConstraint compares itself with
    // these two, so they must be set before the constraint can enter a body's list.
    Physics3DRigidBody* getBodyA() const { return _bodyA; }
    Physics3DRigidBody* getBodyB() const { return _bodyB; }
    ConstraintType getConstraintType() const { return _type; }
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }
    int getOverrideNumSolverIterations() const;
    // Negative: the world's own count.
    void setOverrideNumSolverIterations(int overideNumIterations);
    btTypedConstraint* getbtContraint() const { return _constraint; }
    // Takes the Bullet constraint over the bodies (retained); used by the create functions.
    // Refused (false, the constraint deleted) while the constraint is in a world.
    bool adopt(btTypedConstraint* constraint, Physics3DRigidBody* bodyA, Physics3DRigidBody* bodyB);
    // Set by the world that holds the constraint.
    bool isInWorld() const { return _inWorld; }
    // Records membership only; it neither adds nor removes anything in Bullet. The world must
    // clear it on removal, or a later adopt keeps being refused.
    void setInWorld(bool inWorld) { _inWorld = inWorld; }

protected:
    explicit Physics3DConstraint(ConstraintType type) : _type(type) {}
    ~Physics3DConstraint() override;
    bool ready(const char* what) const;

    btTypedConstraint* _constraint = nullptr;
    // Plain pointers, so each retain needs its release by hand. The Bullet constraint refers to
    // the bodies' Bullet objects directly, which is why Physics3DRigidBody::init refuses to
    // rebuild a body while constraints are made over it.
    Physics3DRigidBody* _bodyA = nullptr;
    Physics3DRigidBody* _bodyB = nullptr;
    ConstraintType _type;
    void* _userData = nullptr;
    bool _inWorld = false;
};

// Pins a point of A to a point of B and leaves all rotation free. With one body, Bullet pins the
// point to the place in the world where it lies at creation.
class Physics3DPointToPointConstraint : public Physics3DConstraint {
public:
    static Physics3DPointToPointConstraint* create(Physics3DRigidBody* rbA, const Vec3& pivotPointInA);
    static Physics3DPointToPointConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                   const Vec3& pivotPointInA, const Vec3& pivotPointInB);
    Physics3DPointToPointConstraint() : Physics3DConstraint(ConstraintType::POINT_TO_POINT) {}
    bool init(Physics3DRigidBody* rbA, const Vec3& pivotPointInA);
    bool init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Vec3& pivotPointInA, const Vec3& pivotPointInB);
    void setPivotPointInA(const Vec3& pivotA);
    void setPivotPointInB(const Vec3& pivotB);
    Vec3 getPivotPointInA() const;
    Vec3 getPivotPointInB() const;

private:
    btPoint2PointConstraint* p2p() const;
};

// Leaves one rotation free, about the Z axis of the two frames. In Bullet, useReferenceFrameA
// turns the sign of the measured angle, so changing it on an existing joint setup also mirrors the
// meaning of its limits.
class Physics3DHingeConstraint : public Physics3DConstraint {
public:
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, const Mat4& rbAFrame,
                                            bool useReferenceFrameA = false);
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, const Vec3& pivotInA, const Vec3& axisInA,
                                            bool useReferenceFrameA = false);
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Vec3& pivotInA,
                                            const Vec3& pivotInB, const Vec3& axisInA, const Vec3& axisInB,
                                            bool useReferenceFrameA = false);
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& rbAFrame,
                                            const Mat4& rbBFrame, bool useReferenceFrameA = false);
    Physics3DHingeConstraint() : Physics3DConstraint(ConstraintType::HINGE) {}

    Mat4 getFrameOffsetA() const;
    Mat4 getFrameOffsetB() const;
    void setFrames(const Mat4& frameA, const Mat4& frameB);
    void setAngularOnly(bool angularOnly);
    void enableAngularMotor(bool enableMotor, float targetVelocity, float maxMotorImpulse);
    void enableMotor(bool enableMotor);
    void setMaxMotorImpulse(float maxMotorImpulse);
    void setMotorTarget(const Quaternion& qAinB, float dt);
    // Bullet turns the target into a motor speed, (target - current angle) / dt: from 0 to 0.5 in
    // 0.25 gives 2. The speed is not updated as the joint moves, so call it again before each
    // step, with a dt above 0 and the motor enabled.
    void setMotorTarget(float targetAngle, float dt);
    // The defaults are Bullet's own.
    void setLimit(float low, float high, float softness = 0.9f, float biasFactor = 0.3f, float relaxationFactor = 1.0f);
    void setAxis(const Vec3& axisInA);
    // A lower limit above the upper one means a free hinge in Bullet, not an error.
    float getLowerLimit() const;
    float getUpperLimit() const;
    float getHingeAngle() const;
    // Measures the angle for the transforms passed in, where the overload above uses the bodies'
    // current ones.
    float getHingeAngle(const Mat4& transA, const Mat4& transB);
    Mat4 getAFrame() const;
    Mat4 getBFrame() const;
    bool getAngularOnly() const;
    bool getEnableAngularMotor() const;
    float getMotorTargetVelosity() const;
    float getMaxMotorImpulse() const;
    bool getUseFrameOffset() const;
    void setUseFrameOffset(bool frameOffsetOnOff);

private:
    btHingeConstraint* hinge() const;
};

// Lets B slide along and turn about the X axis of the frames. A new Bullet slider has linear
// limits 1 and -1, which is free since lower exceeds upper, and angular limits 0 and 0, which is
// locked.
class Physics3DSliderConstraint : public Physics3DConstraint {
public:
    static Physics3DSliderConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameInA,
                                             const Mat4& frameInB, bool useLinearReferenceFrameA);
    Physics3DSliderConstraint() : Physics3DConstraint(ConstraintType::SLIDER) {}

    Mat4 getFrameOffsetA() const;
    Mat4 getFrameOffsetB() const;
    float getLowerLinLimit() const;
    void setLowerLinLimit(float lowerLimit);
    float getUpperLinLimit() const;
    void setUpperLinLimit(float upperLimit);
    float getLowerAngLimit() const;
    void setLowerAngLimit(float lowerLimit);
    float getUpperAngLimit() const;
    void setUpperAngLimit(float upperLimit);
    bool getUseLinearReferenceFrameA() const;
    // Softness, restitution and damping come in six sets: Dir applies to motion along the free
    // axis within the limits, Lim at a limit, Ortho to the directions the slider holds fixed, each
    // for linear and angular motion. That makes the 18 getters here and the 18 setters below.
    float getSoftnessDirLin() const;
    float getRestitutionDirLin() const;
    float getDampingDirLin() const;
    float getSoftnessDirAng() const;
    float getRestitutionDirAng() const;
    float getDampingDirAng() const;
    float getSoftnessLimLin() const;
    float getRestitutionLimLin() const;
    float getDampingLimLin() const;
    float getSoftnessLimAng() const;
    float getRestitutionLimAng() const;
    float getDampingLimAng() const;
    float getSoftnessOrthoLin() const;
    float getRestitutionOrthoLin() const;
    float getDampingOrthoLin() const;
    float getSoftnessOrthoAng() const;
    float getRestitutionOrthoAng() const;
    float getDampingOrthoAng() const;
    void setSoftnessDirLin(float v);
    void setRestitutionDirLin(float v);
    void setDampingDirLin(float v);
    void setSoftnessDirAng(float v);
    void setRestitutionDirAng(float v);
    void setDampingDirAng(float v);
    void setSoftnessLimLin(float v);
    void setRestitutionLimLin(float v);
    void setDampingLimLin(float v);
    void setSoftnessLimAng(float v);
    void setRestitutionLimAng(float v);
    void setDampingLimAng(float v);
    void setSoftnessOrthoLin(float v);
    void setRestitutionOrthoLin(float v);
    void setDampingOrthoLin(float v);
    void setSoftnessOrthoAng(float v);
    void setRestitutionOrthoAng(float v);
    void setDampingOrthoAng(float v);
    void setPoweredLinMotor(bool onOff);
    bool getPoweredLinMotor() const;
    void setTargetLinMotorVelocity(float v);
    float getTargetLinMotorVelocity() const;
    // Bullet starts with a maximum force of 0, so a powered motor moves nothing until this is
    // raised.
    void setMaxLinMotorForce(float v);
    float getMaxLinMotorForce() const;
    void setPoweredAngMotor(bool onOff);
    bool getPoweredAngMotor() const;
    void setTargetAngMotorVelocity(float v);
    float getTargetAngMotorVelocity() const;
    void setMaxAngMotorForce(float v);
    float getMaxAngMotorForce() const;
    float getLinearPos() const;
    float getAngularPos() const;
    bool getUseFrameOffset() const;
    void setUseFrameOffset(bool frameOffsetOnOff);
    void setFrames(const Mat4& frameA, const Mat4& frameB);

private:
    btSliderConstraint* slider() const;
};

// A ball joint with limited swing and twist, as in a shoulder. Each span reaches to both sides of
// the rest pose: a twist span of 0.5 allows -0.5 to 0.5.
class Physics3DConeTwistConstraint : public Physics3DConstraint {
public:
    static Physics3DConeTwistConstraint* create(Physics3DRigidBody* rbA, const Mat4& frameA);
    static Physics3DConeTwistConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameA,
                                                const Mat4& frameB);
    Physics3DConeTwistConstraint() : Physics3DConstraint(ConstraintType::CONE_TWIST) {}

    // The defaults are Bullet's own.
    void setLimit(float swingSpan1, float swingSpan2, float twistSpan, float softness = 1.0f, float biasFactor = 0.3f,
                  float relaxationFactor = 1.0f);
    // One of the limit's six values by index (3 twist, 4 swing 2, 5 swing 1 as Bullet counts).
    void setLimit(int limitIndex, float limitValue);
    Mat4 getAFrame() const;
    Mat4 getBFrame() const;
    float getSwingSpan1() const;
    float getSwingSpan2() const;
    float getTwistSpan() const;
    float getTwistAngle() const;
    void setDamping(float damping);
    void enableMotor(bool b);
    void setMaxMotorImpulse(float maxMotorImpulse);
    // Shares one stored value with setMaxMotorImpulse, so the later call wins; this one makes
    // Bullet scale the value by the effective mass.
    void setMaxMotorImpulseNormalized(float maxMotorImpulse);
    float getFixThresh() const;
    void setFixThresh(float fixThresh);
    Vec3 GetPointForAngle(float fAngleInRadians, float fLength) const;
    void setFrames(const Mat4& frameA, const Mat4& frameB);
    Mat4 getFrameOffsetA() const;
    Mat4 getFrameOffsetB() const;

private:
    btConeTwistConstraint* cone() const;
};

// Each axis follows its own pair of limits: equal locks it, lower below upper bounds it, lower
// above upper frees it. Linear limits (0, -1, 1) to (0, 1, -1) lock X, keep Y within -1 to 1 and
// free Z.
class Physics3D6DofConstraint : public Physics3DConstraint {
public:
    static Physics3D6DofConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameInA,
                                           const Mat4& frameInB, bool useLinearReferenceFrameA);
    // The one-body form takes body B, unlike the other kinds, which take A; the world stands in
    // for A.
    static Physics3D6DofConstraint* create(Physics3DRigidBody* rbB, const Mat4& frameInB,
                                           bool useLinearReferenceFrameB);
    Physics3D6DofConstraint() : Physics3DConstraint(ConstraintType::SIX_DOF) {}

    void setLinearLowerLimit(const Vec3& linearLower);
    Vec3 getLinearLowerLimit() const;
    void setLinearUpperLimit(const Vec3& linearUpper);
    Vec3 getLinearUpperLimit() const;
    void setAngularLowerLimit(const Vec3& angularLower);
    Vec3 getAngularLowerLimit() const;
    void setAngularUpperLimit(const Vec3& angularUpper);
    Vec3 getAngularUpperLimit() const;
    // Axis 0-2 linear, 3-5 angular; another index is not limited.
    bool isLimited(int limitIndex) const;
    bool getUseFrameOffset() const;
    void setUseFrameOffset(bool frameOffsetOnOff);

private:
    btGeneric6DofConstraint* dof() const;
};

}  // namespace engine
