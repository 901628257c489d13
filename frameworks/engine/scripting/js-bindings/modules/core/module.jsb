# The core engine module: the engine's classes on the script namespace cc.
module core
    namespace cc
    prefix js_engine_
    source jsb_engine_auto
    register_all jsb_engine_auto_register_module
    include engine.h jsb_core_natives.h jsb_node_natives.h jsb_core_out_params.h jsb_render_natives.h
    using engine
    units 8
    # Registration order: every class after its parent. ParticleSystemQuad takes the script name
    # ParticleSystem after the first class of that name, so from then on cc.ParticleSystem makes quads.
    order
        RenderState Material Action FiniteTimeAction ActionInstant Hide Node Scene TransitionScene
        TransitionEaseScene TransitionMoveInL TransitionMoveInB Layer __LayerRGBA AtlasNode
        TileMapAtlas TransitionMoveInT TMXTilesetInfo TransitionMoveInR ParticleSystem
        ParticleSystemQuad ParticleSpiral GridBase AnimationCache ActionInterval ActionCamera
        ProgressFromTo MoveBy MoveTo JumpBy EventListener EventListenerKeyboard ActionEase
        EaseBounceIn ComponentContainer Event EventController Director Scheduler EaseElastic
        EaseElasticOut EaseQuadraticActionInOut EaseBackOut Texture2D TransitionSceneOriented
        TransitionFlipX CameraBackgroundBrush CameraBackgroundDepthBrush CameraBackgroundColorBrush
        GridAction TiledGrid3DAction FadeOutTRTiles FadeOutUpTiles FadeOutDownTiles StopGrid
        Technique SkewTo SkewBy EaseQuadraticActionOut TransitionProgress TransitionProgressVertical
        TMXTiledMap Grid3DAction BaseLight SpotLight FadeTo FadeIn DirectionLight ShakyTiles3D
        EventListenerCustom FlipX3D FlipY3D EaseSineInOut TransitionFlipAngular SimpleAudioEngine
        EaseElasticInOut EaseBounce Show FadeOut CallFunc EventMouse GLView EaseBezierAction
        ParticleFireworks MenuItem MenuItemSprite MenuItemImage ParticleFire ProgressTo
        ParticleSmoke TransitionZoomFlipAngular EaseRateAction EaseIn EaseExponentialInOut
        CardinalSplineTo CatmullRomTo Waves3D EaseExponentialOut Label Application DelayTime
        LabelAtlas EaseCircleActionOut LabelBMFont AsyncTaskPool ParticleSnow EaseElasticIn
        EaseCircleActionInOut TransitionFadeTR EaseQuarticActionOut EventAcceleration
        EaseCubicActionIn TextureCache SpriteBatchNode TMXLayer Configuration ActionTween
        TransitionFadeDown ParticleSun TransitionProgressHorizontal TMXObjectGroup
        CameraBackgroundSkyBoxBrush FlipX FlipY TransitionSplitCols RepeatForever Place
        EventListenerAcceleration TiledGrid3D EaseBounceOut RenderTexture TintBy
        TransitionShrinkGrow LabelTTF ClippingNode ActionFloat ParticleFlower EaseCircleActionIn
        Image LayerMultiplex Blink JumpTo ParticleExplosion TransitionJumpZoom Pass Touch SAXParser
        CardinalSplineBy CatmullRomBy NodeGrid TMXLayerInfo EaseSineIn EventListenerMouse Camera
        GLProgram ParticleGalaxy Twirl MenuItemLabel EaseQuinticActionIn LayerColor FadeOutBLTiles
        LayerGradient EventListenerTouchAllAtOnce ToggleVisibility Repeat TransitionFlipY
        TurnOffTiles TintTo EaseBackInOut TransitionFadeBL TargetedAction DrawNode
        TransitionTurnOffTiles RotateTo TransitionSplitRows Device TransitionProgressRadialCCW
        EventListenerFocus TransitionPageTurn Properties BezierBy BezierTo ParticleMeteor
        SpriteFrame Liquid ParticleBatchNode TransitionZoomFlipX EventFocus Component ComponentJS
        EaseQuinticActionInOut TransitionRotoZoom SpriteFrameCache PointLight TransitionCrossFade
        Ripple3D Lens3D ScaleTo Spawn EaseQuarticActionInOut GLProgramState PageTurn3D
        TransitionSlideInL TransitionSlideInT Grid3D EventListenerController TransitionProgressInOut
        EaseCubicActionInOut ParticleData EaseBackIn SplitRows Follow Animate ShuffleTiles
        ReverseTime ProgressTimer EaseQuarticActionIn Menu EaseInOut TransitionZoomFlipY ScaleBy
        EventTouch Animation TMXMapInfo EaseExponentialIn ReuseGrid EaseQuinticActionOut
        EventDispatcher MenuItemAtlasFont ActionManager OrbitCamera ParallaxNode TransitionFade
        EaseCubicActionOut EventListenerTouchOneByOne TextFieldTTF ParticleRain Waves EaseOut
        MenuItemFont TransitionFadeUp LayerRadialGradient EaseSineOut JumpTiles3D MenuItemToggle
        RemoveSelf SplitCols ProtectedNode MotionStreak RotateBy FileUtils Sprite CallFuncN
        TransitionProgressOutIn AnimationFrame Sequence Shaky3D TransitionProgressRadialCW
        EaseBounceInOut TransitionSlideInR __NodeRGBA AmbientLight GLProgramCache
        EaseQuadraticActionIn WavesTiles3D TransitionSlideInB Speed EventCustom ShatteredTiles3D
    end
