# A scatter plot of two clusters, then (on a fresh plot) a step plot.
ReadFile "cloud.dat" ScatterPlot NColumns=2 XColumn=1 YColumn=2
MarkStyle Curve=1 Cross Size=3
LineStyle Curve=1 Blue NoLine
PlotTitle "Two clusters" Height=1
SendToFile File="scatter.ps" Color
# The next read starts a new plot.
ReadFile "counts.dat" Stepplot NColumns=2 XColumn=1 YColumn=2
LineStyle Curve=1 Sienna Solid Thickness=2
MarkStyle Curve=1 NoMark
PlotTitle "Counts per class" Height=1
Grid Xgrid=No
SendToFile File="steps.ps" Color
