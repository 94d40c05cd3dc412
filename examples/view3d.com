# A hill with a hole seen in 3-D: the painted surface with its grid, then
# the faces of the box seen from below, then an upside-down view. Each
# SendToFile ends its plot, so each view reads the surface again.
# Run it with:  Ardeno view3d.com   (writes view3d_hill.ps, view3d_below.ps
# and view3d_upside.ps)
ReadSurface "hill_hole.dat" REGULAR UndefValue=-999
ContourAddings Surface
SurfaceLUT 5
XTitle "East" Height=1
YTitle "North" Height=1
ZTitle "Height" Height=1
PlotTitle "A hill with a hole" Height=1
Add3DView SURFACE GRID
3DView Up/Down=30 Right/Left=30 GridSize=20 thickness=1 GroundLevel=0
SendToFile File="view3d_hill.ps" Color

ReadSurface "hill_hole.dat" REGULAR UndefValue=-999
ContourAddings Surface
SurfaceLUT 5
PlotTitle "Seen from below, with both faces" Height=1
Add3DView TOP BOTTOM SURFACE
3DView Up/Down=-30 Right/Left=30 GroundLevel=0
SendToFile File="view3d_below.ps" Color

ReadSurface "hill_hole.dat" REGULAR UndefValue=-999
ContourAddings Surface
SurfaceLUT 5
PlotTitle "Upside down" Height=1
Add3DView SURFACE GRID
3DView Up/Down=150 Right/Left=30 GridSize=10 GroundLevel=0
SendToFile File="view3d_upside.ps" Color
