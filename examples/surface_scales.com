# A grid of two hills shown as a colour raster under one contour level,
# with a colour bar and its labels and a scale of three labelled boxes.
# Run it with:  Ardeno surface_scales.com   (writes surface_scales.ps)
ReadSurface "hills.dat" REGULAR
ContourAddings Surface
SurfaceStretch 0 60 0 255
DrawContour Value=25 Black
ColorScale XStart=84% YStart=10% XEnd=90% YEnd=90% CFormat="%.0f" List= 0 0 20 20 40 40 60 60
ColorScale Mode=Boxes XStart=10% YStart=3% XEnd=55% YEnd=9% List= 10 "low" 30 "mid" 50 "high"
PlotTitle "Two hills in colour" Height=1
SendToFile File="surface_scales.ps" Color
