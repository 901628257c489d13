# The extension module: scroll and table views, controls and the assets manager on cc. The
# hand-written part (delegates, data sources, control targets, the listener's create and init)
# adds its natives to these classes afterwards.
module extension
    namespace cc
    prefix js_engine_extension_
    source jsb_engine_extension_auto
    register_all jsb_engine_extension_auto_register_module
    include engine.h jsb_extension_manual.h
    using engine::extension engine
    units 3
    order
        AssetsManagerEx Control ControlHuePicker TableViewCell ControlStepper ControlColourPicker
        ControlButton ControlSlider ControlSaturationBrightnessPicker ScrollView Manifest
        ControlPotentiometer EventAssetsManagerEx TableView EventListenerAssetsManagerEx ControlSwitch
    end
