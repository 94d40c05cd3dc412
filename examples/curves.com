# Several curves of one file drawn in line, each in its own style.
ReadFile "waves.dat" NColumns=5 XColumn=1
LineStyle Curve=1 Red Solid Thickness=2
LineStyle Curve=2 Blue Dash Thickness=2
LineStyle Curve=3 Forest LongDash Thickness=2
LineStyle Curve=4 Magenta DashDot
MarkStyle Curve=1 NoMark
MarkStyle Curve=2 NoMark
MarkStyle Curve=3 NoMark
MarkStyle Curve=4 NoMark
PlotTitle "sin, cos, a damped wave and a ramp" Height=1
NoGrid
SendToFile File="curves.ps" Color
