# Core classes GLProgram to ParticleSystem: shader programs and states, GL view, grids and grid
# actions, image, jump, move and hide actions, labels, layers, material, menus, motion streak,
# node, node grid, parallax node, orbit camera, particles.
# Class records; each class's functions are added to its block.

class GLProgram
    constructor new
    ctor
    extend

class GLProgramCache
    script ShaderCache
    constructor new

class GLProgramState
    constructor unavailable

class GLView
    constructor silent

class Grid3D
    parent GridBase
    constructor new
    ctor
    extend

class Grid3DAction
    parent GridAction
    constructor silent

class GridAction
    parent ActionInterval
    constructor silent

class GridBase
    constructor unavailable
    extend

class Hide
    parent ActionInstant
    constructor new
    ctor
    extend

class Image
    constructor new

class JumpBy
    parent ActionInterval
    constructor new
    ctor
    extend

class JumpTiles3D
    parent TiledGrid3DAction
    constructor new
    ctor
    extend

class JumpTo
    parent JumpBy
    constructor new
    ctor
    extend

class Label
    parent Node
    constructor new
    ctor
    extend

class LabelAtlas
    parent AtlasNode
    constructor new
    ctor
    extend

class LabelBMFont
    parent Node
    constructor new
    ctor
    extend

class LabelTTF
    parent Node
    constructor new
    ctor
    extend

class Layer
    parent Node
    constructor new
    ctor
    extend

class LayerColor
    parent Layer
    constructor new
    ctor
    extend

class LayerGradient
    parent LayerColor
    constructor new
    ctor
    extend

class LayerMultiplex
    parent Layer
    constructor new
    ctor
    extend

class LayerRadialGradient
    parent Layer
    constructor new
    ctor
    extend

class Lens3D
    parent Grid3DAction
    constructor new

class Liquid
    parent Grid3DAction
    constructor new

class Material
    parent RenderState
    constructor unavailable

class Menu
    parent Layer
    constructor new
    ctor
    extend

class MenuItem
    parent Node
    constructor new
    ctor
    extend

class MenuItemAtlasFont
    parent MenuItemLabel
    constructor new
    ctor
    extend

class MenuItemFont
    parent MenuItemLabel
    constructor new
    ctor
    extend

class MenuItemImage
    parent MenuItemSprite
    constructor new
    ctor
    extend

class MenuItemLabel
    parent MenuItem
    constructor new
    ctor
    extend

class MenuItemSprite
    parent MenuItem
    constructor new
    ctor
    extend

class MenuItemToggle
    parent MenuItem
    constructor new
    ctor
    extend

class MotionStreak
    parent Node
    constructor new
    ctor
    extend

class MoveBy
    parent ActionInterval
    constructor new
    ctor
    extend

class MoveTo
    parent MoveBy
    constructor new
    ctor
    extend

class Node
    constructor new
    ctor
    extend
    # The functions that the action tests use; the rest of the class's table comes with its own work.
    fn getPositionX : float getPositionX() const
    fn setPositionX : void setPositionX(float)
    fn getPositionY : float getPositionY() const
    fn setPositionY : void setPositionY(float)
    fn getOpacity : uint8_t getOpacity() const
    fn setOpacity : void setOpacity(uint8_t)
    fn isVisible : bool isVisible() const
    fn setVisible : void setVisible(bool)
    fn isRunning : bool isRunning() const
    fn runAction : Action* runAction(Action*)
    fn stopAllActions : void stopAllActions()
    fn getActionByTag : Action* getActionByTag(int)
    fn getNumberOfRunningActions : ssize_t getNumberOfRunningActions() const
    fn addChild : void addChild(Node*) | void addChild(Node*, int) | void addChild(Node*, int, int) |
        void addChild(Node*, int, const std::string&)
    fn removeFromParent : void removeFromParentAndCleanup(bool) | void removeFromParent()

class NodeGrid
    parent Node
    constructor new

class OrbitCamera
    parent ActionCamera
    constructor new
    ctor
    extend

class PageTurn3D
    parent Grid3DAction
    constructor unavailable

class ParallaxNode
    parent Node
    constructor new
    ctor
    extend

class ParticleBatchNode
    parent Node
    constructor new
    ctor
    extend

class ParticleData
    constructor new
    notref
    finalizer

class ParticleExplosion
    parent ParticleSystemQuad
    constructor new

class ParticleFire
    parent ParticleSystemQuad
    constructor new

class ParticleFireworks
    parent ParticleSystemQuad
    constructor new

class ParticleFlower
    parent ParticleSystemQuad
    constructor new

class ParticleGalaxy
    parent ParticleSystemQuad
    constructor new

class ParticleMeteor
    parent ParticleSystemQuad
    constructor new

class ParticleRain
    parent ParticleSystemQuad
    constructor new

class ParticleSmoke
    parent ParticleSystemQuad
    constructor new

class ParticleSnow
    parent ParticleSystemQuad
    constructor new

class ParticleSpiral
    parent ParticleSystemQuad
    constructor new

class ParticleSun
    parent ParticleSystemQuad
    constructor new

class ParticleSystem
    parent Node
    constructor new
    ctor
    extend

class ParticleSystemQuad
    script ParticleSystem
    parent ParticleSystem
    constructor new
