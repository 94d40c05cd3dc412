# Free annotations over a plot: texts with markup, rotation and bold, a
# mark, a line, a box and an arrow, each once in fractions of the plot area
# (positions with %) and once in data units, and three extra axes: one on
# the right with free labels, a logarithmic one on top and one along a free
# segment drawn through a formula.
# Run it with:  Ardeno annotations.com   (writes annotations.ps)
ReadFile "sine.dat" NColumns=3 XColumn=1 YColumn=2
LineStyle Curve=1 Blue Solid Thickness=1
PlotTitle "Annotations and extra axes" Height=1
NoGrid
PlotText XStart=5% YStart=10% Color=Red Style=Bold Height=1.5 Text="Bold ^{up} _{down}"
PlotText XStart=60% YStart=40% Color=Magenta Height=1 Angle=30 Text="turned by 30"
PlotText XStart=2 YStart=-0.5 Color=Black Height=1 Text="in data units"
PlotMark XStart=20% YStart=80% Color=Green Style=FCircle Size=4
PlotMark XStart=5 YStart=0.5 Color=Red Style=Cross Size=4
PlotLine XStart=10% YStart=90% XEnd=40% YEnd=90% Color=Black Style=Dash Thickness=2
PlotLine XStart=1 YStart=-1 XEnd=6 YEnd=1 Color=Forest Style=Solid Thickness=1
PlotBox XStart=70% YStart=70% XEnd=90% YEnd=90% Color=Blue Thickness=2
PlotBox XStart=3 YStart=0.2 XEnd=4 YEnd=0.8 Color=Sienna Thickness=1
PlotArrow XStart=50% YStart=20% XEnd=65% YEnd=35% Color=Red Thickness=2
PlotArrow XStart=1 YStart=0.8 XEnd=1.5 YEnd=0.1 Color=Violet Thickness=1
PlotAxis Location=Right Min=-1 Max=1 Color=Red Title="free labels" TitleHeight=1 List -1 "low" 0 "zero" 1 "high"
PlotAxis Location=Top Scale=Logarithm Min=1 Max=1000 Color=Blue Title="logarithmic" TitleHeight=1
PlotAxis Location=Free XStart=10% YStart=60% XEnd=50% YEnd=60% Scale=Formula Formula="x*x" Min=0 Max=4 Color=Black Title="x*x" TitleHeight=1
SendToFile File="annotations.ps" Color
