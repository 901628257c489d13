# The 3D particle module: particle systems and the particle-universe system on jsb.
module 3d_extension
    namespace jsb
    prefix js_engine_3d_extension_
    source jsb_engine_3d_extension_auto
    register_all jsb_engine_3d_extension_auto_register_module
    include engine.h
    using engine

class ParticleSystem3D
    parent Node
    constructor new
    fn resumeParticleSystem : void resumeParticleSystem()
    fn startParticleSystem : void startParticleSystem()
    fn isEnabled : bool isEnabled() const
    fn getRender : Particle3DRender* getRender() const
    fn isKeepLocal : bool isKeepLocal() const
    fn setEnabled : void setEnabled(bool)
    fn getParticleQuota : unsigned int getParticleQuota() const
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn pauseParticleSystem : void pauseParticleSystem()
    fn getState : int getState() const
    fn getAliveParticleCount : int getAliveParticleCount() const
    fn setParticleQuota : void setParticleQuota(unsigned int)
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn stopParticleSystem : void stopParticleSystem()
    fn setKeepLocal : void setKeepLocal(bool)

class PUParticleSystem3D
    parent ParticleSystem3D
    constructor new
    fn initWithFilePath : bool initWithFilePath(const std::string&)
    fn getParticleSystemScaleVelocity : float getParticleSystemScaleVelocity() const
    fn setEmittedSystemQuota : void setEmittedSystemQuota(unsigned int)
    fn getDefaultDepth : float getDefaultDepth() const
    fn getEmittedSystemQuota : unsigned int getEmittedSystemQuota() const
    fn initWithFilePathAndMaterialPath : bool initWithFilePathAndMaterialPath(const std::string&, const std::string&)
    fn clearAllParticles : void clearAllParticles()
    fn getMaterialName : const std::string& getMaterialName() const
    fn calulateRotationOffset : void calulateRotationOffset()
    fn getMaxVelocity : float getMaxVelocity() const
    fn forceUpdate : void forceUpdate(float)
    fn getTimeElapsedSinceStart : float getTimeElapsedSinceStart() const
    fn getEmittedEmitterQuota : unsigned int getEmittedEmitterQuota() const
    fn isMarkedForEmission : bool isMarkedForEmission() const
    fn getDefaultWidth : float getDefaultWidth() const
    fn setEmittedEmitterQuota : void setEmittedEmitterQuota(unsigned int)
    fn setMarkedForEmission : void setMarkedForEmission(bool)
    fn clone : PUParticleSystem3D* clone() const
    fn setDefaultWidth : void setDefaultWidth(float)
    fn copyAttributesTo : void copyAttributesTo(PUParticleSystem3D*) const
    fn setMaterialName : void setMaterialName(const std::string&)
    fn getParentParticleSystem : PUParticleSystem3D* getParentParticleSystem() const
    fn setMaxVelocity : void setMaxVelocity(float)
    fn getDefaultHeight : float getDefaultHeight() const
    fn getDerivedPosition : Vec3 getDerivedPosition() const
    fn rotationOffset : void rotationOffset(Vec3&) const
    fn getDerivedOrientation : Quaternion getDerivedOrientation() const
    fn removeAllEmitter : void removeAllEmitter()
    fn setParticleSystemScaleVelocity : void setParticleSystemScaleVelocity(float)
    fn getDerivedScale : Vec3 getDerivedScale() const
    fn setDefaultHeight : void setDefaultHeight(float)
    fn removeAllListener : void removeAllListener()
    fn initSystem : bool initSystem(const std::string&)
    fn setDefaultDepth : void setDefaultDepth(float)
    static create : PUParticleSystem3D* create(const std::string&) | PUParticleSystem3D* create() | PUParticleSystem3D* create(const std::string&, const std::string&)
