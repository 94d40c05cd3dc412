# Logarithmic and time axes set by the axis commands.
# Run it with:  Ardeno logaxes.com   (writes loglog.ps and hours.ps)
ReadFile "decay.dat" NColumns=3 XColumn=1
LineStyle Curve=1 Red Solid Thickness=2
LineStyle Curve=2 Blue Dash Thickness=2
XAxis Scale=Logarithm Min=1 Max=1000
YAxis Scale=Logarithm Min=0.001 Max=100
XTitle "Frequency" Height=1
YTitle "Power" Height=1
PlotTitle "Two power laws on log-log axes" Height=1
SendToFile File="loglog.ps" Color
ReadFile "hours.dat" NColumns=2 XColumn=1
LineStyle Curve=1 Forest Solid Thickness=2
MarkStyle Curve=1 FCircle Size=2
XAxis Scale=Time Min=6 Max=18
YAxis Scale=Linear Min=0 Max=25
XTitle "Time of day" Height=1
YTitle "Temperature" Height=1
PlotTitle "A day of temperatures on a time axis" Height=1
SendToFile File="hours.ps" Color
