# A titled plot with grids, written as Encapsulated PostScript.
WindowSize 640 480
ReadFile "growth.dat" NColumns=3 XColumn=1
LineStyle Curve=1 Red Solid Thickness=2
LineStyle Curve=2 Blue Solid Thickness=2
MarkStyle Curve=1 FCircle Size=2
MarkStyle Curve=2 FTriangleUp Size=2
PlotTitle "Growth of two samples\nover thirty days" Height=1.3
Grid Frame=Yes Xgrid=Light Ygrid=Light
SendToEPSFile File="titled.eps" Color
