# Three thousand points of two clusters counted in the boxes of a grid:
# the share of the points in each box (percent) shown as a colour raster
# with one contour level.
# Run it with:  Ardeno point_density.com   (writes point_density.ps)
ReadXYandBuildSurface "density.dat" Xcolumn=1 Ycolumn=2 Percent=Yes
DrawContour Value=0.5 Black
PlotTitle "Point density of two clusters" Height=1
SendToFile File="point_density.ps" Color
