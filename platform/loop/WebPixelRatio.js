// The canvas's pixels per CSS pixel, as SDL asks for them (emscripten_get_device_pixel_ratio,
// at the window's creation and at each resize). A phone's screen has 2 to 3 device pixels
// per CSS pixel: drawing all of them (1170 x 2532 on a common phone) costs a phone's GPU,
// or a software renderer, far more than the picture gains. So the canvas has at most one
// and a half pixels per CSS pixel and at most 1600 pixels in height, but never fewer
// pixels than CSS pixels; the browser scales the picture up to the screen.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var canvas = Module['canvas'];
    var height = canvas ? canvas.getBoundingClientRect().height : 0;
    var cap = height > 0 ? Math.max(1, Math.min(1.5, 1600 / height)) : 1.5;
    return Math.min(device, cap);
  },
});
