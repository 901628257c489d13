// Secure-audio set-up of the demo: nothing to protect.
var qzSecureAudioReady = true;
