# A noisy exponential fitted with a user equation, and a straight line
# fitted with a polynomial, each with its result written in the plot.
ReadFile "noisy_decay.dat" ScatterPlot
MarkStyle Curve=1 Circle Size=3
LineStyle Curve=1 Red NoLine
FitResultFormat "a=%.3f  b=%.3f  c=%.3f" a,b,c
AdvancedFit Formula="a*exp(-b*x)+c" Init="a=1, b=1" Error=1e-6 FIT_RESULT_AS_ANNOTATION=Yes XStart=40% YStart=80% Height=1.2
PlotTitle "y = a exp(-b x) + c" Height=1
SendToFile File="fits_decay.ps" Color
ReadFile "line.dat" ScatterPlot
MarkStyle Curve=1 Square Size=3
LineStyle Curve=1 Blue NoLine
FitResultFormat "y = %.3f + %.3f x   (std %.3f)" c0,c1,std
Fit Function=Poly Order=1 FIT_RESULT_AS_ANNOTATION=Yes XStart=10% YStart=85% Height=1.2
PlotTitle "a straight line" Height=1
SendToFile File="fits_line.ps" Color
