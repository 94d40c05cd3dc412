# Measurements with vertical error bars (curve 1), the points drawn as
# marks only (curve 2).
ReadFile "sine.dat" ErrorBarsY NColumns=3 XColumn=1 YColumn=2 ErrorColumn=3
LineStyle Curve=1 Black Solid
LineStyle Curve=2 Black NoLine
MarkStyle Curve=2 FSquare Size=2
PlotTitle "Noisy sine with error bars" Height=1
SendToFile File="errorbars.ps" Color
