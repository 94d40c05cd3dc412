# Ardeno demo: a noisy sine with its error bars and the model it follows.
# (An error-bar read makes two curves: curve 1 holds the bars, curve 2 the
# points.)
# Run it with:  Ardeno demo.com   (writes demo.ps; an existing demo.ps is
# kept and the new plot goes to demo01.ps)
Verbose
ReadFile "sine.dat" ErrorBarsY NColumns=3 XColumn=1 YColumn=2 ErrorColumn=3
LineStyle Curve=1 Blue Solid
MarkStyle Curve=2 FCircle Size=3
LineStyle Curve=2 Blue NoLine
ReadFile "model.dat" NColumns=2 XColumn=1 YColumn=2
LineStyle Curve=3 Red Solid Thickness=2
MarkStyle Curve=3 NoMark
PlotTitle "A noisy sine and its model" Height=1.2
Grid Xgrid=Light Ygrid=Light
SendToFile File="demo.ps" Color size=16
