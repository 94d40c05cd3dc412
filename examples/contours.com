# Contour levels of a grid of two hills: ten automatic levels over the
# grid's range, then two labelled levels of their own colour.
# Run it with:  Ardeno contours.com   (writes contours.ps)
ReadSurface "hills.dat" REGULAR
DrawContour
DrawContour Value=25 Forest Label=Yes
DrawContour Value=55 Black Dash Label=Yes
PlotTitle "Two hills" Height=1
SendToFile File="contours.ps" Color
