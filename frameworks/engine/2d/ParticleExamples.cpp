#include "2d/ParticleExamples.h"

#include "2d/ActionCreate.h"
#include "2d/Director.h"

namespace engine {

ParticleFire* ParticleFire::create() { ENGINE_CREATE_WITH(ParticleFire, init()) }

ParticleFire* ParticleFire::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleFire, initWithTotalParticles(numberOfParticles))
}

bool ParticleFire::init() { return initWithTotalParticles(250); }

bool ParticleFire::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = -1;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.speed = 60;
    _modeA.speedVar = 20;
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 10;
    Size winSize = Director::getInstance()->getWinSize();
    setPosition(winSize.width / 2, winSize.height / 2);
    _posVar = Vec2(40, 20);
    _life = 3;
    _lifeVar = 0.25f;
    _startSize = 54;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = _totalParticles / _life;
    _startColor = Color4F(0.76f, 0.25f, 0.12f, 1.0f);
    _startColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    _endColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    _endColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    setBlendAdditive(true);
    return true;
}

ParticleFireworks* ParticleFireworks::create() { ENGINE_CREATE_WITH(ParticleFireworks, init()) }

ParticleFireworks* ParticleFireworks::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleFireworks, initWithTotalParticles(numberOfParticles))
}

bool ParticleFireworks::init() { return initWithTotalParticles(1500); }

bool ParticleFireworks::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = -1;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, -90);
    _modeA.speed = 180;
    _modeA.speedVar = 50;
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 20;
    Size winSize = Director::getInstance()->getWinSize();
    setPosition(winSize.width / 2, winSize.height / 2);
    _posVar = Vec2(0, 0);
    _life = 3.5f;
    _lifeVar = 1;
    _startSize = 8;
    _startSizeVar = 2;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = _totalParticles / _life;
    _startColor = Color4F(0.5f, 0.5f, 0.5f, 1.0f);
    _startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.1f);
    _endColor = Color4F(0.1f, 0.1f, 0.1f, 0.2f);
    _endColorVar = Color4F(0.1f, 0.1f, 0.1f, 0.2f);
    setBlendAdditive(false);
    return true;
}

ParticleSun* ParticleSun::create() { ENGINE_CREATE_WITH(ParticleSun, init()) }

ParticleSun* ParticleSun::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleSun, initWithTotalParticles(numberOfParticles))
}

bool ParticleSun::init() { return initWithTotalParticles(350); }

bool ParticleSun::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = -1;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.speed = 20;
    _modeA.speedVar = 5;
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 360;
    Size winSize = Director::getInstance()->getWinSize();
    setPosition(winSize.width / 2, winSize.height / 2);
    _posVar = Vec2(0, 0);
    _life = 1;
    _lifeVar = 0.5f;
    _startSize = 30;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = _totalParticles / _life;
    _startColor = Color4F(0.76f, 0.25f, 0.12f, 1.0f);
    _startColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    _endColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    _endColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    setBlendAdditive(true);
    return true;
}

ParticleGalaxy* ParticleGalaxy::create() { ENGINE_CREATE_WITH(ParticleGalaxy, init()) }

ParticleGalaxy* ParticleGalaxy::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleGalaxy, initWithTotalParticles(numberOfParticles))
}

bool ParticleGalaxy::init() { return initWithTotalParticles(200); }

bool ParticleGalaxy::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = -1;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.speed = 60;
    _modeA.speedVar = 10;
    _modeA.radialAccel = -80;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 80;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 360;
    Size winSize = Director::getInstance()->getWinSize();
    setPosition(winSize.width / 2, winSize.height / 2);
    _posVar = Vec2(0, 0);
    _life = 4;
    _lifeVar = 1;
    _startSize = 37;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = _totalParticles / _life;
    _startColor = Color4F(0.12f, 0.25f, 0.76f, 1.0f);
    _startColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    _endColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    _endColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    setBlendAdditive(true);
    return true;
}

ParticleFlower* ParticleFlower::create() { ENGINE_CREATE_WITH(ParticleFlower, init()) }

ParticleFlower* ParticleFlower::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleFlower, initWithTotalParticles(numberOfParticles))
}

bool ParticleFlower::init() { return initWithTotalParticles(250); }

bool ParticleFlower::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = -1;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.speed = 80;
    _modeA.speedVar = 10;
    _modeA.radialAccel = -60;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 15;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 360;
    Size winSize = Director::getInstance()->getWinSize();
    setPosition(winSize.width / 2, winSize.height / 2);
    _posVar = Vec2(0, 0);
    _life = 4;
    _lifeVar = 1;
    _startSize = 30;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = _totalParticles / _life;
    _startColor = Color4F(0.5f, 0.5f, 0.5f, 1.0f);
    _startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.5f);
    _endColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    _endColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    setBlendAdditive(true);
    return true;
}

ParticleMeteor* ParticleMeteor::create() { ENGINE_CREATE_WITH(ParticleMeteor, init()) }

ParticleMeteor* ParticleMeteor::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleMeteor, initWithTotalParticles(numberOfParticles))
}

bool ParticleMeteor::init() { return initWithTotalParticles(150); }

bool ParticleMeteor::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = -1;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(-200, 200);
    _modeA.speed = 15;
    _modeA.speedVar = 5;
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 360;
    Size winSize = Director::getInstance()->getWinSize();
    setPosition(winSize.width / 2, winSize.height / 2);
    _posVar = Vec2(0, 0);
    _life = 2;
    _lifeVar = 1;
    _startSize = 60;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = _totalParticles / _life;
    _startColor = Color4F(0.2f, 0.4f, 0.7f, 1.0f);
    _startColorVar = Color4F(0.0f, 0.0f, 0.2f, 0.1f);
    _endColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    _endColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    setBlendAdditive(true);
    return true;
}

ParticleSpiral* ParticleSpiral::create() { ENGINE_CREATE_WITH(ParticleSpiral, init()) }

ParticleSpiral* ParticleSpiral::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleSpiral, initWithTotalParticles(numberOfParticles))
}

bool ParticleSpiral::init() { return initWithTotalParticles(500); }

bool ParticleSpiral::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = -1;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.speed = 150;
    _modeA.speedVar = 0;
    _modeA.radialAccel = -380;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 45;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 0;
    Size winSize = Director::getInstance()->getWinSize();
    setPosition(winSize.width / 2, winSize.height / 2);
    _posVar = Vec2(0, 0);
    _life = 12;
    _lifeVar = 0;
    _startSize = 20;
    _startSizeVar = 0;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = _totalParticles / _life;
    _startColor = Color4F(0.5f, 0.5f, 0.5f, 1.0f);
    _startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.0f);
    _endColor = Color4F(0.5f, 0.5f, 0.5f, 1.0f);
    _endColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.0f);
    setBlendAdditive(false);
    return true;
}

ParticleExplosion* ParticleExplosion::create() { ENGINE_CREATE_WITH(ParticleExplosion, init()) }

ParticleExplosion* ParticleExplosion::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleExplosion, initWithTotalParticles(numberOfParticles))
}

bool ParticleExplosion::init() { return initWithTotalParticles(700); }

bool ParticleExplosion::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = 0.1f;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.speed = 70;
    _modeA.speedVar = 40;
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 360;
    Size winSize = Director::getInstance()->getWinSize();
    setPosition(winSize.width / 2, winSize.height / 2);
    _posVar = Vec2(0, 0);
    _life = 5;
    _lifeVar = 2;
    _startSize = 15;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = _totalParticles / _life;
    _startColor = Color4F(0.7f, 0.1f, 0.2f, 1.0f);
    _startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.0f);
    _endColor = Color4F(0.5f, 0.5f, 0.5f, 0.0f);
    _endColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.0f);
    setBlendAdditive(false);
    return true;
}

ParticleSmoke* ParticleSmoke::create() { ENGINE_CREATE_WITH(ParticleSmoke, init()) }

ParticleSmoke* ParticleSmoke::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleSmoke, initWithTotalParticles(numberOfParticles))
}

bool ParticleSmoke::init() { return initWithTotalParticles(200); }

bool ParticleSmoke::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = -1;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.speed = 25;
    _modeA.speedVar = 10;
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 5;
    Size winSize = Director::getInstance()->getWinSize();
    setPosition(winSize.width / 2, winSize.height / 2);
    _posVar = Vec2(20, 0);
    _life = 4;
    _lifeVar = 1;
    _startSize = 60;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = _totalParticles / _life;
    _startColor = Color4F(0.8f, 0.8f, 0.8f, 1.0f);
    _startColorVar = Color4F(0.02f, 0.02f, 0.02f, 0.0f);
    _endColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    _endColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    setBlendAdditive(false);
    return true;
}

ParticleSnow* ParticleSnow::create() { ENGINE_CREATE_WITH(ParticleSnow, init()) }

ParticleSnow* ParticleSnow::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleSnow, initWithTotalParticles(numberOfParticles))
}

bool ParticleSnow::init() { return initWithTotalParticles(700); }

bool ParticleSnow::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = -1;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, -1);
    _modeA.speed = 5;
    _modeA.speedVar = 1;
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 1;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 1;
    _angle = -90;
    _angleVar = 5;
    Size winSize = Director::getInstance()->getWinSize();
    setPosition(winSize.width / 2, winSize.height / 2);
    _posVar = Vec2(480, 0);
    _life = 45;
    _lifeVar = 15;
    _startSize = 10;
    _startSizeVar = 5;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = _totalParticles / _life;
    _startColor = Color4F(1.0f, 1.0f, 1.0f, 1.0f);
    _startColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    _endColor = Color4F(1.0f, 1.0f, 1.0f, 0.0f);
    _endColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    setBlendAdditive(false);
    return true;
}

ParticleRain* ParticleRain::create() { ENGINE_CREATE_WITH(ParticleRain, init()) }

ParticleRain* ParticleRain::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleRain, initWithTotalParticles(numberOfParticles))
}

bool ParticleRain::init() { return initWithTotalParticles(1000); }

bool ParticleRain::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = -1;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(10, -10);
    _modeA.speed = 130;
    _modeA.speedVar = 30;
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 1;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 1;
    _angle = -90;
    _angleVar = 5;
    Size winSize = Director::getInstance()->getWinSize();
    setPosition(winSize.width / 2, winSize.height / 2);
    _posVar = Vec2(480, 0);
    _life = 4.5f;
    _lifeVar = 0;
    _startSize = 4;
    _startSizeVar = 2;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = _totalParticles / _life;
    _startColor = Color4F(0.7f, 0.8f, 1.0f, 1.0f);
    _startColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    _endColor = Color4F(0.7f, 0.8f, 1.0f, 0.5f);
    _endColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    setBlendAdditive(false);
    return true;
}

}  // namespace engine
