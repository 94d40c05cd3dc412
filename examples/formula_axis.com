# An X axis drawn through the formula sqrt(x), with free labels; the label
# written !top is drawn as top, without its tick.
# Run it with:  Ardeno formula_axis.com   (writes formula_axis.ps)
ReadFile "roots.dat" NColumns=2 XColumn=1
LineStyle Curve=1 Blue Solid Thickness=2
MarkStyle Curve=1 FSquare Size=2
XFormula Formula="sqrt(x)"
XLimits Min=0 Max=100
XLabel LabelStep=1 CFormat="%g" List= 0 "0" 1 "one" 4 "four" 25 "25" 49 "49" 100 "!top"
XTitle "x on a square-root scale" Height=1
YTitle "sqrt(x)" Height=1
PlotTitle "sqrt(x) is a straight line" Height=1
SendToFile File="formula_axis.ps" Color
