! Plots a noisy sine with error bars, a title and both axes through an
! Ardeno_ob server and writes it as an EPS file.
!
! Build it against the installed library (PREFIX is where it is installed):
!   gfortran noisy_sine.f90 -I PREFIX/include -L PREFIX/lib -l_Net_Ardeno -lm -o noisy_sine_f
! Run it:
!   ./noisy_sine_f [SERVER-DIRECTORY [EPS-FILE [display]]]
! SERVER-DIRECTORY holds Ardeno_ob; without it the directory comes from the
! environment variable ARDENO_SERVER_DIR. The EPS file is noisy_sine.eps
! unless named; a file of that name is replaced. The server runs without a
! display unless the third argument is "display", when it opens its window
! on $DISPLAY.
!
! The server never writes over a file: when the name is taken it numbers
! the new one (noisy_sine01.eps, noisy_sine02.eps, ...). It also reshapes
! a name: blanks at either end are cut, an ending ".eps", ".ps", ".com",
! ".tif" or ".data" is cut, then two digits that end the name, and
! ".eps" is added (" run07.ps" is written as run.eps; inner blanks stay).
! So the program removes the old file first, and says it wrote the file
! only when the file of that name is there.
program noisy_sine
  implicit none
  integer, parameter :: NPOINTS = 60
  character(len=*), parameter :: BLANK = ' '
  character(len=4096) :: dir, eps, mode
  real :: x(NPOINTS), y(NPOINTS), err(NPOINTS)
  integer(kind=8) :: noise
  integer :: i, length, status
  logical :: written

  call get_command_argument(1, dir, length)
  if (length == 0) call get_environment_variable('ARDENO_SERVER_DIR', dir, length)
  if (length == 0) then
    write (0, '(a)') 'noisy_sine: name the directory of Ardeno_ob (argument or ARDENO_SERVER_DIR)'
    stop 2
  end if
  call get_command_argument(2, eps, length)
  if (length == 0) eps = 'noisy_sine.eps'
  call get_command_argument(3, mode)
  if (mode == 'display') then
    call run_ardeno_f(1, BLANK, BLANK, dir, 'Ardeno_ob', BLANK, BLANK)
  else
    call run_ardeno_no_display_f(1, BLANK, BLANK, dir, 'Ardeno_ob', BLANK, BLANK)
  end if

  ! The noise comes from a fixed linear congruential sequence (modulo 2**32),
  ! so every run plots the same points.
  noise = 12345_8
  do i = 0, NPOINTS - 1
    noise = mod(noise * 1103515245_8 + 12345_8, 4294967296_8)
    x(i + 1) = real(i * 0.2d0)
    y(i + 1) = real(sin(dble(x(i + 1))) + dble(mod(noise / 65536_8, 1000_8)) / 5000d0 - 0.1d0)
    err(i + 1) = real(0.05d0 + mod(i, 5) * 0.02d0)
  end do
  ! Red error bars, and a blue line with marks through the points.
  call send_data_yerror_f(1, -1, 1, -1, NPOINTS, x, y, err, 0, 0, 0, 1, 1, 1, 0, 14, 1, 1)
  call send_title_f(1, -1, 'Noisy sine')
  call send_xaxes_f(1, -1, 'Time (s)', '%.1f', -1.0, -1.0, 12, -1.0, -1.0, -1, 0, BLANK)
  call send_yaxes_f(1, -1, 'Signal', '%.1f', -1.0, -1.0, 12, -1.0, -1.0, -1, 0, BLANK)
  ! The EPS request waits until the server has drawn the plot; the exit
  ! request returns once the server has ended, the file complete.
  open (unit=10, file=trim(eps), status='old', iostat=status)
  if (status == 0) close (10, status='delete')
  call send_create_eps_f(1, -1, 2, 0, eps)
  call send_exit_ardeno_f(1)
  inquire (file=trim(eps), exist=written)
  if (.not. written) then
    write (*, '(a,a,a)') 'noisy_sine: ', trim(eps), ' was not written'
    stop 1
  end if
  write (*, '(a,a)') 'noisy_sine: wrote ', trim(eps)
end program noisy_sine
