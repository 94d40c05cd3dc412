# A saddle in 3-D with a curve projected on the top and bottom faces of
# the box, seen from the right/left angle 120; then on a logarithmic X
# axis, flatter, shifted up and filled to a ground level.
# Run it with:  Ardeno view3d_sides.com   (writes view3d_sides.ps and
# view3d_log.ps)
ReadSurface "saddle.dat" REGULAR
ContourAddings Surface
SurfaceLUT 3
ReadFile "saddle_path.dat" NColumns=2 XColumn=1
LineStyle Curve=1 Red Solid Thickness=2
PlotTitle "A saddle and a curve" Height=1
Add3DView SURFACE TOPCURVE BOTTOMCURVE
3DView Up/Down=30 Right/Left=120
SendToFile File="view3d_sides.ps" Color

ReadSurface "saddle.dat" REGULAR
ContourAddings Surface
SurfaceLUT 3
SurfaceGeometry xmin=1 xmax=1000
XAxis Scale=Logarithm Min=1 Max=1000
PlotTitle "Log X, stretch 0.6, shift 0.3, ground 0" Height=1
Add3DView SURFACE GRID
3DView Up/Down=25 Right/Left=-40 Stretch=0.6 Shift=0.3 GroundLevel=0
SendToFile File="view3d_log.ps" Color
