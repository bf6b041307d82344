// A viewport narrower than the window (a phone) shows the window whole, scaled down to its width
// as a browser scales a page laid out for a wider screen; the layout inside stays as designed, and
// zoom (unlike a transform) lays the text out again at the smaller size, crisp. A classic script
// inside #program ahead of the window's markup, so that the window is drawn scaled from its first
// frame on; the window's width comes from the style sheet the build wrote (--client-width).
(() => {
  const program = document.getElementById('program');
  function FitToViewport() {
    const body = getComputedStyle(document.body);
    const room = document.documentElement.clientWidth - parseFloat(body.marginLeft) - parseFloat(body.marginRight);
    // The window's one-pixel border on either side.
    const windowWidth = parseFloat(getComputedStyle(program).getPropertyValue('--client-width')) + 2;
    const scale = Math.min(1, room / windowWidth);
    program.style.zoom = scale < 1 ? String(scale) : '';
  }
  FitToViewport();
  addEventListener('resize', FitToViewport);
})();
