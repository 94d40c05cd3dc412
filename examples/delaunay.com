# Contour levels of scattered points: the X Y Z rows of scattered.dat are
# joined in Delaunay triangles, ten automatic levels are drawn over their
# range, then two labelled levels of their own colour.
# Run it with:  Ardeno delaunay.com   (writes delaunay.eps)
ReadSurface "scattered.dat" IRREGULAR Ncolumns=3 LinesToSkip=1
DrawContour
DrawContour Value=20 Forest Label=Yes
DrawContour Value=45 Black Dash Label=Yes
PlotTitle "Scattered points" Height=1
SendToEPSFile File="delaunay.eps" Color
