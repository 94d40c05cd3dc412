# A four-leaf rose read as polar data (radius, angle) under a circular
# diagram with a light grid.
# Run it with:  Ardeno polar.com   (writes polar.ps)
ReadFile "rose.dat" Polar NColumns=2 XColumn=1 YColumn=2
LineStyle Curve=1 Red Solid Thickness=2
XLimits Min=-1 Max=1
YLimits Min=-1 Max=1
NoXLabel
NoYLabel
NoGrid
PolarAxis XCenter=0 YCenter=0 RadiusMax=1 LightGrid
RadialAxis DeltaRadius=0.25 LabelStep=1 LabelHeight=1 LabelPosition=60
AzimuthAxis DeltaPhi=30 LabelStep=1 LabelHeight=1
ThetaList 45
PlotTitle "A four-leaf rose" Height=1
SendToFile File="polar.ps" Color
