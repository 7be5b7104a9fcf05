// Every window of the program on its screen's own colormap (X11).
//
// Qt gives each X window a colormap of its own. On a true-colour screen that
// changes nothing a person sees, but a capture of the screen that is read
// window by window, as xwd reads a screen of several colormaps, comes back
// black for a window that lies wholly inside another window of another
// colormap: the About window and the error box, which open over the main
// window, looked unpainted in screenshots of the whole screen.
#pragma once

// From now on, every top-level window of the application takes its screen's
// default colormap as it is shown. Does nothing off X11.
void ShareScreenColormaps();
