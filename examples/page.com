# A page of three plots: a noisy sine in a plain cell, a fitted straight
# line whose frame fills its cell, and two power laws drawn turned in a
# tall cell; a title, a box, a rule and an arrow are written on the page
# itself, in centimetres from its top left corner.
# Run it with:  Ardeno page.com   (writes page.ps)
ReadFile "sine.dat" NColumns=3 XColumn=1 YColumn=2
LineStyle Curve=1 Blue Solid
MarkStyle Curve=1 FCircle Size=2
PlotTitle "A noisy sine" Height=1
DrawCell XStart=1.5 YStart=4 Width=9 Height=7
ReadFile "line.dat" ScatterPlot
MarkStyle Curve=1 Square Size=3
LineStyle Curve=1 Red NoLine
Fit Function=Poly Order=1
PlotTitle "A fitted line" Height=1
DrawCell XStart=12 YStart=5 Width=7 Height=5.5 FitFrame
ReadFile "decay.dat" NColumns=3 XColumn=1
LineStyle Curve=1 Red Solid Thickness=2
LineStyle Curve=2 Blue Dash Thickness=2
XAxis Scale=Logarithm Min=1 Max=1000
YAxis Scale=Logarithm Min=0.001 Max=100
PlotTitle "Two power laws, turned" Height=1
DrawCell XStart=4 YStart=13 Width=12 Height=15 Landscape
PageText XStart=2 YStart=2.5 Color=Black Style=Bold Height=0.8 Text="Three plots on one page"
PageBox XStart=1 YStart=1 XEnd=20 YEnd=28.7 Color=Blue Style=Solid Thickness=0.05
PageLine XStart=2 YStart=12.2 XEnd=19 YEnd=12.2 Color=Forest Style=Dash Thickness=0.03
PageArrow XStart=17 YStart=2.5 XEnd=15.5 YEnd=4.8 Color=Red Thickness=0.05
SendToFile File="page.ps" Color
